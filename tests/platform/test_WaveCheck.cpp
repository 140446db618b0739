// Which cue files may reach QSoundEffect.
#include <gtest/gtest.h>

#include "CueFolder.h"
#include "platform/WaveCheck.h"

namespace {

// Patches or cuts the bytes of one generated wave, writes the result to disk and checks whether
// IsPlayableWave accepts it.
TEST(WaveCheck, OnlyCompletePcmWavesOf8Or16BitsPass)
{
    CueFolder folder;
    const auto wave = folder.path() / "wave";
    const auto good = TempDir::ReadBytes(wave / "start.wav");
    struct Row {
        const char* name;
        std::string bytes;
        bool playable;
    };
    std::string eightBit = good;
    // The low byte is patched alone: byte rate and block alignment keep their 16-bit values, and
    // the row must still pass.
    eightBit[34] = 8; // bits per sample
    std::string stereo = good;
    stereo[22] = 2;
    std::string adpcm = good;
    adpcm[20] = 2; // format tag
    std::string longData = good;
    // Offset 40 is the lowest byte of the little-endian size, so this raises it by at most 255.
    longData[40] = char(0xFF); // data size beyond the end of the file
    const Row rows[] = {
        {"generated", good, true},
        {"8-bit", eightBit, true},
        {"stereo", stereo, true},
        {"24-bit", CueFolder::Wave24Bit(), false},
        {"ADPCM", adpcm, false},
        {"truncated", good.substr(0, good.size() - 10), false},
        {"data size past the end", longData, false},
        {"header only", good.substr(0, 44), false},
        {"no RIFF", "JUNK" + good.substr(4), false},
        {"empty", "", false},
        {"text", "not a wave at all", false},
    };
    for (const Row& r : rows) {
        // The rows share one file name, so only r.name tells which row failed.
        TempDir::WriteBytes(folder.dir / "x.wav", r.bytes);
        EXPECT_EQ(IsPlayableWave(folder.dir / "x.wav"), r.playable) << r.name;
    }
    EXPECT_FALSE(IsPlayableWave(folder.dir / "missing.wav"));
    EXPECT_FALSE(IsPlayableWave(wave)) << "a folder";
}

} // namespace
