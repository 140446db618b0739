// What a cue file's header declares and whether it is playable, for honest and hostile headers.
#include <gtest/gtest.h>

#include <vector>

#include "sound/WaveHeader.h"
#include "support/WaveBytes.h"

using namespace tavrin;
using namespace wave_bytes;

namespace {

// Runs wave files built in memory through readWaveHeader and checks the verdict and the declared
// values. The builders start from the bytes of tone() and insert a chunk, replace the format chunk
// or change a field, so the rest of the file stays well formed. The tests go from files that must
// play, through limits and damaged layouts, to a file with too many chunks.
WaveHeader read(const std::string& bytes)
{
    MemoryBytes source({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    return readWaveHeader(source);
}

// The tone with a chunk inserted before its "data" chunk.
std::string withChunkBeforeData(const std::string& id, const std::string& body)
{
    std::string w = tone();
    std::string chunk = id;
    // The declared size leaves out the padding byte. "odd" declares 3 but takes 8 + 3 + 1 = 12
    // bytes; a reader that skips only 11 lands one byte before "data".
    put(chunk, std::uint32_t(body.size()), 4);
    chunk += body;
    if (body.size() % 2)
        chunk += '\0';
    // 36 is the end of the format chunk: 12 bytes of RIFF header, 8 of chunk header and 16 of
    // format.
    return w.insert(36, chunk);
}

// A WAVE_FORMAT_EXTENSIBLE header around the tone's samples, with a "fmt " chunk of `fmtSize`.
std::string extensible(std::uint32_t fmtSize = 40)
{
    const std::string samples = tone();
    std::string w = "RIFF";
    // The RIFF size stays 0, yet the default result must be playable, so the verdict may not
    // depend on this field.
    put(w, 0, 4);
    w += "WAVEfmt ";
    put(w, fmtSize, 4);
    // The 16 bytes of the plain format are reused, and only the tag is replaced.
    std::string fmt = samples.substr(20, 16);
    set(fmt, 0, 0xFFFE, 2);
    put(fmt, 22, 2);     // extension size
    put(fmt, 16, 2);     // valid bits
    put(fmt, 4, 4);      // front centre
    put(fmt, 1, 2);      // the PCM sub-format GUID's first two bytes
    // The explicit length is needed because the literal starts with a zero byte. The body now has
    // 16 + 2 + 2 + 4 + 2 + 14 = 40 bytes.
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    // A fmtSize of 18 keeps the extension size, which promises 22 bytes, but none of those bytes.
    w += fmt.substr(0, fmtSize);
    return w + samples.substr(36);
}

} // namespace

TEST(WaveHeader, HonestFilesArePlayable)
{
    const WaveHeader h = read(tone());
    EXPECT_EQ(h.verdict, WaveVerdict::Playable);
    EXPECT_EQ(h.format, 1);
    EXPECT_EQ(h.channels, 1);
    EXPECT_EQ(h.rate, 44100u);
    EXPECT_EQ(h.blockAlign, 2);
    EXPECT_EQ(h.bitsPerSample, 16);
    EXPECT_EQ(h.dataOffset, kHeader);
    EXPECT_EQ(h.dataSize, tone().size() - kHeader);

    // The tag in the file is 0xFFFE, so format 1 can only come from the extension.
    const WaveHeader x = read(extensible());
    EXPECT_EQ(x.verdict, WaveVerdict::Playable);
    EXPECT_EQ(x.format, 1) << "the sub-format's tag";

    EXPECT_EQ(read(withChunkBeforeData("LIST", "odd")).verdict, WaveVerdict::Playable) << "padded chunk skipped";
}

TEST(WaveHeader, EveryDeclaredValueIsHeldToItsBounds)
{
    const std::string samples = tone();
    struct Row {
        const char* name;
        std::string bytes;
        WaveVerdict verdict;
    };
    // Limits are tested on both sides: 1000 and 384000 Hz pass, 999 and 384001 do not; 8 channels
    // pass, 9 do not. Empty also covers data shorter than one block: a size of 1 with alignment 2
    // gives 1 / 2 = 0 blocks. The size past the end is the whole file's length, kHeader bytes more
    // than follow the header. The 4 GiB chunk hides the data chunk behind it, hence NoData rather
    // than Truncated.
    const Row rows[] = {
        {"rate 10 Hz", toneWith(Rate, 10), WaveVerdict::BadRate},
        {"rate 40 Hz", toneWith(Rate, 40), WaveVerdict::BadRate},
        {"rate 0", toneWith(Rate, 0), WaveVerdict::BadRate},
        {"rate 999 Hz", toneWith(Rate, 999), WaveVerdict::BadRate},
        {"rate 1000 Hz", toneWith(Rate, 1000), WaveVerdict::Playable},
        {"rate 384 kHz", toneWith(Rate, 384000), WaveVerdict::Playable},
        {"rate 384001 Hz", toneWith(Rate, 384001), WaveVerdict::BadRate},
        {"rate 2 GHz", toneWith(Rate, 2'000'000'000), WaveVerdict::BadRate},
        {"rate 4294967295", toneWith(Rate, 0xFFFFFFFF), WaveVerdict::BadRate},
        {"no channels", toneWith(Channels, 0), WaveVerdict::BadChannels},
        {"8 channels", toneWith(Channels, 8), WaveVerdict::Playable},
        {"9 channels", toneWith(Channels, 9), WaveVerdict::BadChannels},
        {"65535 channels", toneWith(Channels, 65535), WaveVerdict::BadChannels},
        {"block alignment 0", toneWith(BlockAlign, 0), WaveVerdict::BadBlockAlign},
        {"block alignment 65535", toneWith(BlockAlign, 65535), WaveVerdict::Empty},
        {"data size 0", toneWith(DataSize, 0), WaveVerdict::Empty},
        {"data size 1", toneWith(DataSize, 1), WaveVerdict::Empty},
        {"data size past the end", toneWith(DataSize, std::uint32_t(samples.size())), WaveVerdict::Truncated},
        {"data size 4 GiB", toneWith(DataSize, 0xFFFFFFFF), WaveVerdict::Truncated},
        {"cut in the data", samples.substr(0, samples.size() / 2), WaveVerdict::Truncated},
        {"cut in the format", samples.substr(0, 30), WaveVerdict::NoFormat},
        {"header only", samples.substr(0, kHeader), WaveVerdict::Truncated},
        {"fmt chunk of 14 bytes", [&] { std::string w = samples; set(w, 16, 14, 4); return w; }(), WaveVerdict::NoFormat},
        {"extensible without its extension", extensible(18), WaveVerdict::NoFormat},
        {"data before fmt", std::string("RIFF\x24\0\0\0WAVE", 12) + samples.substr(36) + samples.substr(12, 24), WaveVerdict::NoFormat},
        {"no data chunk", samples.substr(0, 36), WaveVerdict::NoData},
        {"a chunk claiming 4 GiB", withChunkBeforeData("junk", "").replace(40, 4, "\xFF\xFF\xFF\xFF"), WaveVerdict::NoData},
        {"no RIFF", "RIFX" + samples.substr(4), WaveVerdict::NotWave},
        {"AVI, not WAVE", samples.substr(0, 8) + "AVI " + samples.substr(12), WaveVerdict::NotWave},
        {"text", "[set]\r\ntime=60\r\n", WaveVerdict::NotWave},
        {"empty", "", WaveVerdict::NotWave},
    };
    for (const Row& r : rows)
        EXPECT_EQ(read(r.bytes).verdict, r.verdict) << r.name << ": " << describe(read(r.bytes).verdict);
}

TEST(WaveHeader, ThousandsOfChunksBeforeTheDataAreNotWalked)
{
    std::string w = tone();
    std::string empties;
    // Adds 100,000 empty chunks of 8 bytes, 800,000 bytes in total; the length argument keeps the
    // zero size bytes in the string.
    for (int i = 0; i < 100'000; ++i)
        empties += std::string("junk\0\0\0\0", 8);
    w.insert(36, empties);
    // The data chunk is intact behind them, so NoData shows that the reader gives up after a
    // limited number of chunks.
    EXPECT_EQ(read(w).verdict, WaveVerdict::NoData);
}
