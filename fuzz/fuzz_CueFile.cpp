// Fuzzes a cue file's way from bytes to sound: the header walk, the playable bounds, and the
// decoding of whatever passes them. What is taken must be within the bounds and decode to
// finite samples within [-1, 1]; what is refused must be refused without a crash or a hang.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "sound/CueFile.h"
#include "sound/WaveHeader.h"

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz_CueFile: %s\n", what);
    std::abort();
}

// More than any input of the fuzzing length can hold, even as ADPCM.
constexpr std::size_t kMaxFrames = 1 << 18;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tavrin;
    const std::span<const std::uint8_t> bytes(data, size);
    const WaveHeader h = ReadWaveHeader(MemoryBytes(bytes));
    if (h.verdict == WaveVerdict::Playable
        && (!PlayableRate(h.rate) || !PlayableChannels(h.channels) || h.blockAlign == 0
            || h.dataOffset + h.dataSize > size || h.dataSize < h.blockAlign))
        Fail("a header out of bounds judged playable");

    const std::unique_ptr<CueFile> cue = CueFile::Open(std::make_unique<MemoryBytes>(bytes));
    if (!cue)
        return 0;
    if (h.verdict != WaveVerdict::Playable)
        Fail("a file refused by its header opened");
    if (!PlayableRate(cue->Rate()) || !PlayableChannels(cue->Channels()))
        Fail("the decoder opened a sound out of bounds");
    std::vector<float> block(512 * cue->Channels());
    std::size_t frames = 0;
    for (std::size_t got; (got = cue->Read(block.data(), 512)) > 0;) {
        if (got > 512)
            Fail("more frames than asked for");
        for (std::size_t i = 0; i < got * cue->Channels(); ++i)
            if (!std::isfinite(block[i]) || std::fabs(block[i]) > 1.0f)
                Fail("a sample outside [-1, 1]");
        frames += got;
        if (frames > kMaxFrames)
            Fail("decoding does not end");
    }
    if (frames == 0)
        Fail("an opened sound gave no frame");
    return 0;
}
