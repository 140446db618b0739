// What a cue file's header declares and whether it is playable, for honest and hostile headers.
#include <gtest/gtest.h>

#include <vector>

#include "sound/WaveHeader.h"
#include "support/WaveBytes.h"

using namespace tavrin;
using namespace wave_bytes;

namespace {

WaveHeader Read(const std::string& bytes)
{
    MemoryBytes source({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    return ReadWaveHeader(source);
}

// The tone with a chunk inserted before its "data" chunk.
std::string WithChunkBeforeData(const std::string& id, const std::string& body)
{
    std::string w = Tone();
    std::string chunk = id;
    Put(chunk, std::uint32_t(body.size()), 4);
    chunk += body;
    if (body.size() % 2)
        chunk += '\0';
    return w.insert(36, chunk);
}

// A WAVE_FORMAT_EXTENSIBLE header around the tone's samples, with a "fmt " chunk of `fmtSize`.
std::string Extensible(std::uint32_t fmtSize = 40)
{
    const std::string tone = Tone();
    std::string w = "RIFF";
    Put(w, 0, 4);
    w += "WAVEfmt ";
    Put(w, fmtSize, 4);
    std::string fmt = tone.substr(20, 16);
    Set(fmt, 0, 0xFFFE, 2);
    Put(fmt, 22, 2);     // extension size
    Put(fmt, 16, 2);     // valid bits
    Put(fmt, 4, 4);      // front centre
    Put(fmt, 1, 2);      // the PCM sub-format GUID's first two bytes
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    w += fmt.substr(0, fmtSize);
    return w + tone.substr(36);
}

} // namespace

TEST(WaveHeader, HonestFilesArePlayable)
{
    const WaveHeader h = Read(Tone());
    EXPECT_EQ(h.verdict, WaveVerdict::Playable);
    EXPECT_EQ(h.format, 1);
    EXPECT_EQ(h.channels, 1);
    EXPECT_EQ(h.rate, 44100u);
    EXPECT_EQ(h.blockAlign, 2);
    EXPECT_EQ(h.bitsPerSample, 16);
    EXPECT_EQ(h.dataOffset, kHeader);
    EXPECT_EQ(h.dataSize, Tone().size() - kHeader);

    const WaveHeader x = Read(Extensible());
    EXPECT_EQ(x.verdict, WaveVerdict::Playable);
    EXPECT_EQ(x.format, 1) << "the sub-format's tag";

    EXPECT_EQ(Read(WithChunkBeforeData("LIST", "odd")).verdict, WaveVerdict::Playable) << "padded chunk skipped";
}

TEST(WaveHeader, EveryDeclaredValueIsHeldToItsBounds)
{
    const std::string tone = Tone();
    struct Row {
        const char* name;
        std::string bytes;
        WaveVerdict verdict;
    };
    const Row rows[] = {
        {"rate 10 Hz", ToneWith(Rate, 10), WaveVerdict::BadRate},
        {"rate 40 Hz", ToneWith(Rate, 40), WaveVerdict::BadRate},
        {"rate 0", ToneWith(Rate, 0), WaveVerdict::BadRate},
        {"rate 999 Hz", ToneWith(Rate, 999), WaveVerdict::BadRate},
        {"rate 1000 Hz", ToneWith(Rate, 1000), WaveVerdict::Playable},
        {"rate 384 kHz", ToneWith(Rate, 384000), WaveVerdict::Playable},
        {"rate 384001 Hz", ToneWith(Rate, 384001), WaveVerdict::BadRate},
        {"rate 2 GHz", ToneWith(Rate, 2'000'000'000), WaveVerdict::BadRate},
        {"rate 4294967295", ToneWith(Rate, 0xFFFFFFFF), WaveVerdict::BadRate},
        {"no channels", ToneWith(Channels, 0), WaveVerdict::BadChannels},
        {"8 channels", ToneWith(Channels, 8), WaveVerdict::Playable},
        {"9 channels", ToneWith(Channels, 9), WaveVerdict::BadChannels},
        {"65535 channels", ToneWith(Channels, 65535), WaveVerdict::BadChannels},
        {"block alignment 0", ToneWith(BlockAlign, 0), WaveVerdict::BadBlockAlign},
        {"block alignment 65535", ToneWith(BlockAlign, 65535), WaveVerdict::Empty},
        {"data size 0", ToneWith(DataSize, 0), WaveVerdict::Empty},
        {"data size 1", ToneWith(DataSize, 1), WaveVerdict::Empty},
        {"data size past the end", ToneWith(DataSize, std::uint32_t(tone.size())), WaveVerdict::Truncated},
        {"data size 4 GiB", ToneWith(DataSize, 0xFFFFFFFF), WaveVerdict::Truncated},
        {"cut in the data", tone.substr(0, tone.size() / 2), WaveVerdict::Truncated},
        {"cut in the format", tone.substr(0, 30), WaveVerdict::NoFormat},
        {"header only", tone.substr(0, kHeader), WaveVerdict::Truncated},
        {"fmt chunk of 14 bytes", [&] { std::string w = tone; Set(w, 16, 14, 4); return w; }(), WaveVerdict::NoFormat},
        {"extensible without its extension", Extensible(18), WaveVerdict::NoFormat},
        {"data before fmt", std::string("RIFF\x24\0\0\0WAVE", 12) + tone.substr(36) + tone.substr(12, 24), WaveVerdict::NoFormat},
        {"no data chunk", tone.substr(0, 36), WaveVerdict::NoData},
        {"a chunk claiming 4 GiB", WithChunkBeforeData("junk", "").replace(40, 4, "\xFF\xFF\xFF\xFF"), WaveVerdict::NoData},
        {"no RIFF", "RIFX" + tone.substr(4), WaveVerdict::NotWave},
        {"AVI, not WAVE", tone.substr(0, 8) + "AVI " + tone.substr(12), WaveVerdict::NotWave},
        {"text", "[set]\r\ntime=60\r\n", WaveVerdict::NotWave},
        {"empty", "", WaveVerdict::NotWave},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Read(r.bytes).verdict, r.verdict) << r.name << ": " << Describe(Read(r.bytes).verdict);
}

TEST(WaveHeader, ThousandsOfChunksBeforeTheDataAreNotWalked)
{
    std::string w = Tone();
    std::string empties;
    for (int i = 0; i < 100'000; ++i)
        empties += std::string("junk\0\0\0\0", 8);
    w.insert(36, empties);
    EXPECT_EQ(Read(w).verdict, WaveVerdict::NoData);
}
