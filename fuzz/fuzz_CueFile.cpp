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

[[noreturn]] void fail(const char* what)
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
    const WaveHeader h = readWaveHeader(MemoryBytes(bytes));
    if (h.verdict == WaveVerdict::Playable
        && (!playableRate(h.rate) || !playableChannels(h.channels) || h.blockAlign == 0
            || h.dataOffset + h.dataSize > size || h.dataSize < h.blockAlign))
        fail("a header out of bounds judged playable");

    const std::unique_ptr<CueFile> cue = CueFile::open(std::make_unique<MemoryBytes>(bytes));
    if (!cue)
        return 0;
    if (h.verdict != WaveVerdict::Playable)
        fail("a file refused by its header opened");
    if (!playableRate(cue->rate()) || !playableChannels(cue->channels()))
        fail("the decoder opened a sound out of bounds");
    std::vector<float> block(512 * cue->channels());
    std::size_t frames = 0;
    for (std::size_t got; (got = cue->read(block.data(), 512)) > 0;) {
        if (got > 512)
            fail("more frames than asked for");
        for (std::size_t i = 0; i < got * cue->channels(); ++i)
            if (!std::isfinite(block[i]) || std::fabs(block[i]) > 1.0f)
                fail("a sample outside [-1, 1]");
        frames += got;
        if (frames > kMaxFrames)
            fail("decoding does not end");
    }
    if (frames == 0)
        fail("an opened sound gave no frame");
    return 0;
}
