// The real cue player, playing into a private PulseAudio server with a null sink: every WAV form
// sounds as itself, every file it cannot play sounds as the built-in alert.
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "CueFolder.h"
#include "support/PrivatePulse.h"
#include "support/ToneMeter.h"
#include "support/WaveBytes.h"

namespace {

using Source = SoundCuePlayer::Source;

// Plays cues through a real player into one sound server shared by the suite, then measures which
// tones were recorded and which source the player chose. The server starts before any fixture is
// built; if it cannot start, the pointer stays null and each test skips itself. Each test gets a
// fresh folder and player, and its choices are noted from SetUp on. A test writes a file into the
// folder, plays it while recording, and judges the sound by the seconds spent at the test or alert
// pitch.
struct RealPlayer : ::testing::Test {
    static inline std::unique_ptr<PrivatePulse> pulse;
    static void SetUpTestSuite()
    {
        pulse = std::make_unique<PrivatePulse>();
        if (pulse->start())
            qputenv("PULSE_SERVER", pulse->server().toUtf8());
        else
            pulse.reset();
    }
    static void TearDownTestSuite() { pulse.reset(); }
    void SetUp() override
    {
        if (!pulse)
            GTEST_SKIP() << "no pulseaudio and parec on this machine";
        sources.attach(player);
    }

    // Plays `name` and records it; waits for the player's choice first.
    std::vector<std::int16_t> playAndRecord(const std::string& name, int ms = 700)
    {
        // Counted before the cue, so that a choice left from an earlier call in the same test
        // cannot end the wait: with two choices noted, only a third one will do.
        const std::size_t before = sources.count();
        return pulse->record(
            [&] {
                player.playWave(name);
                EXPECT_TRUE(QTest::qWaitFor([&] { return sources.count() > before; }, 3000)) << name << ": no choice made";
            },
            ms);
    }
    // Needs at least one noted choice, since back() on an empty list is undefined; call it after
    // playAndRecord.
    Source lastSource() const { return sources.all().back().source; }

    // Declared before the player because the player's initializer reads its path; members are
    // built in this order.
    CueFolder folder;
    SoundCuePlayer player{folder.path()};
    ChosenSources sources;
};

TEST_F(RealPlayer, EveryWaveFormPlaysItsOwnSound)
{
    if (!CueFolder::haveSox())
        GTEST_SKIP() << "no sox on this machine";
    struct Form {
        const char* name;
        QStringList sox;
    };
    const Form forms[] = {
        {"PCM 8-bit", {"-b", "8", "-e", "unsigned-integer"}},
        {"PCM 16-bit", {"-b", "16", "-e", "signed-integer"}},
        {"PCM 24-bit", {"-b", "24", "-e", "signed-integer", "-t", "wavpcm"}},
        {"PCM 24-bit extensible", {"-b", "24", "-e", "signed-integer"}},
        {"PCM 32-bit extensible", {"-b", "32", "-e", "signed-integer"}},
        {"float 32-bit", {"-b", "32", "-e", "floating-point"}},
        {"float 64-bit", {"-b", "64", "-e", "floating-point"}},
        {"IMA ADPCM", {"-e", "ima-adpcm"}},
        {"MS ADPCM", {"-e", "ms-adpcm"}},
        {"A-law", {"-e", "a-law"}},
        {"mu-law", {"-e", "u-law"}},
        {"GSM 6.10", {"-e", "gsm-full-rate"}},
        {"stereo 48 kHz", {"-r", "48000", "-c", "2", "-b", "16"}},
        {"5.1 extensible", {"-c", "6", "-b", "16"}},
        {"7.1 extensible", {"-c", "8", "-b", "16"}},
        {"8 kHz 8-bit", {"-r", "8000", "-b", "8", "-e", "unsigned-integer"}},
        {"192 kHz 24-bit", {"-r", "192000", "-b", "24"}},
        {"384 kHz float", {"-r", "384000", "-b", "32", "-e", "floating-point"}},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        // Each row reuses the same file name, so a failed conversion must end the test here; going
        // on could play the previous row's sound under this row's name.
        ASSERT_TRUE(folder.sox("form.wav", f.sox));
        const auto sound = playAndRecord("form.wav");
        EXPECT_EQ(lastSource(), Source::File);
        EXPECT_GE(tone::secondsSounding(sound, tone::kTestHz), 0.2);
        // Zero seconds of alert shows that the file was not merely mixed with, or followed by, the
        // fallback.
        EXPECT_EQ(tone::secondsSounding(sound, tone::kAlertHz), 0);
    }
}

TEST_F(RealPlayer, EveryFileItCannotPlayGivesTheAlertAtOnce)
{
    using namespace wave_bytes;
    // Qualified because the using-directive also brings in this function's name, which would clash
    // with the tone:: used for measuring.
    const std::string samples = wave_bytes::tone();
    struct Bad {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    // The inner lambda keeps its own copy of the bytes, as the parameter is gone by the time a
    // row's make runs.
    const auto bytes = [](std::string b) { return [b](const std::filesystem::path& p) { TempDir::writeBytes(p, b); }; };
    const Bad bad[] = {
        {"missing", [](const std::filesystem::path&) {}},
        {"empty", bytes("")},
        {"text", bytes("[set]\r\ntime=60\r\n")},
        {"cut in the header", bytes(samples.substr(0, 30))},
        {"cut in the data", bytes(samples.substr(0, samples.size() / 2))},
        {"rate 10 Hz", bytes(toneWith(Rate, 10))},
        {"rate 40 Hz", bytes(toneWith(Rate, 40))},
        {"rate 2 GHz", bytes(toneWith(Rate, 2'000'000'000))},
        {"no channels", bytes(toneWith(Channels, 0))},
        {"65535 channels", bytes(toneWith(Channels, 65535))},
        {"block alignment 0", bytes(toneWith(BlockAlign, 0))},
        {"0 bits", bytes(toneWith(Bits, 0))},
        {"data size 0", bytes(toneWith(DataSize, 0))},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        // Clears what the last row left, be it a file, a folder, a FIFO or a link. Otherwise the
        // "missing" row could find a file, and making a folder, FIFO or link would meet a name
        // already taken. A link is removed itself, not its target.
        std::filesystem::remove_all(folder.wave("bad.wav"));
        b.make(folder.wave("bad.wav"));
        const auto sound = playAndRecord("bad.wav");
        EXPECT_EQ(lastSource(), Source::Alert);
        EXPECT_GE(tone::secondsSounding(sound, tone::kAlertHz), 0.1);
    }
}

TEST_F(RealPlayer, TwelveUnplayableCuesInARowEachSoundTheAlert)
{
    folder.write("start.wav", "not a sound at all");
    const auto sound = pulse->record(
        [&] {
            // As F1 plays it: once going down, once more coming up.
            for (int i = 0; i < 12; ++i) {
                // One round is 30 + 670 = 700 ms. The second call comes so soon after the first
                // that the two should be heard as one burst, so 24 calls must give 12 alerts, not
                // 24.
                player.playWave("start.wav");
                QTest::qWait(30);
                player.playWave("start.wav");
                QTest::qWait(670);
            }
        },
        700);
    const std::vector<double> alerts = tone::bursts(sound, tone::kAlertHz);
    EXPECT_EQ(alerts.size(), 12u) << "alerts began at " << ::testing::PrintToString(alerts) << " s";
}

TEST_F(RealPlayer, ANewCueCutsTheOldOneOffAndLoadsNothingBefore)
{
    // Must come before the first playWave, which is what sets the loading off.
    ASSERT_FALSE(player.loaded()) << "no audio before the first cue";
    folder.write("long.wav", wave_bytes::tone(440, 2.0));
    const auto sound = pulse->record(
        [&] {
            // The file lasts 2 s, but the missing one replaces it after about 300 ms. The bounds
            // below, 0.1 s to under 0.8 s of test tone, leave room for delay yet still catch a
            // tone that played on.
            player.playWave("long.wav");
            QTest::qWait(300);
            player.playWave("missing.wav");
        },
        2500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.loaded(); }, 3000));
    EXPECT_GE(tone::secondsSounding(sound, tone::kTestHz), 0.1);
    EXPECT_LT(tone::secondsSounding(sound, tone::kTestHz), 0.8) << "the long tone went on";
    EXPECT_GE(tone::secondsSounding(sound, tone::kAlertHz), 0.1);
}

// A cue cut off while the server is still making its stream leaves no silent stream behind on
// the server: a program that runs all day would gather them.
TEST_F(RealPlayer, ACueCutOffBeforeItsStreamIsReadyLeavesNoStreamBehind)
{
    folder.write("short.wav", wave_bytes::tone(440, 0.2));
    // A first cue gets the player connected while the server still answers; waiting for zero
    // streams afterwards gives the later count a clean start.
    playAndRecord("short.wav");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pulse->playbackStreams() == 0; }, 3000));
    // Both cues are asked for while the server cannot answer, so the second replaces the first
    // before its stream can become ready. Thawing any earlier would let the first stream finish
    // its setup and miss the case.
    pulse->freeze();
    player.playWave("short.wav");
    QTest::qWait(100);
    player.playWave("short.wav");
    QTest::qWait(100);
    pulse->thaw();
    // Polled, because the second cue's own stream also has to play out and close before the count
    // can reach zero.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pulse->playbackStreams() == 0; }, 3000))
        << pulse->playbackStreams() << " streams left";
}

TEST_F(RealPlayer, SilenceWithoutACue)
{
    EXPECT_EQ(tone::secondsSounding(pulse->record([] {}, 400), tone::kAlertHz), 0);
}

} // namespace
