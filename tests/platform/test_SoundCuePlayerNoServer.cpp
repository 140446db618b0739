// The real cue player without a sound server, with one that comes up later, dies mid-cue or
// stops answering, and without its module: PlayWave returns while the server is away or frozen and nothing hangs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "CueFolder.h"
#include "support/PrivatePulse.h"
#include "support/ToneMeter.h"
#include "support/WaveBytes.h"

namespace {

using Source = SoundCuePlayer::Source;

struct ServerFaults : ::testing::Test {
    static inline TempDir socketDir;
    static void SetUpTestSuite()
    {
        // Before anything of the audio stack exists in this process: no server there yet.
        qputenv("PULSE_SERVER", QByteArray("unix:") + (socketDir / "native").c_str());
    }
    void SetUp() override
    {
        folder.Write("start.wav", wave_bytes::Tone());
        folder.Write("long.wav", wave_bytes::Tone(440, 3.0));
        folder.Write("bad.wav", "not a sound");
        sources.Attach(player);
    }
    bool WaitForChoices(std::size_t n) { return QTest::qWaitFor([&] { return sources.Count() >= n; }, 3000); }

    CueFolder folder;
    SoundCuePlayer player{folder.path()};
    ChosenSources sources;
};

TEST_F(ServerFaults, NoServerIsSilenceAndEveryCueStillReturnsAtOnce)
{
    const char* names[] = {"start.wav", "missing.wav", "bad.wav", "long.wav", "start.wav"};
    for (const char* name : names) {
        player.PlayWave(name);
        QTest::qWait(50);
    }
    ASSERT_TRUE(WaitForChoices(std::size(names)));
    const auto all = sources.All();
    EXPECT_EQ(all[1].source, Source::Alert);
    EXPECT_EQ(all[2].source, Source::Alert);
    EXPECT_EQ(all[4].source, Source::File);
    EXPECT_EQ(all[4].path, folder.Wave("start.wav").string());
}

TEST_F(ServerFaults, AServerThatComesUpLaterOrDiesMidCueIsConnectedAgainAtTheNextCue)
{
    PrivatePulse pulse;
    player.PlayWave("start.wav");
    ASSERT_TRUE(WaitForChoices(1));

    if (!pulse.Start(socketDir.path()))
        GTEST_SKIP() << "no pulseaudio and parec on this machine";
    auto sound = pulse.Record([&] { player.PlayWave("start.wav"); }, 700);
    EXPECT_GE(tone::SecondsSounding(sound, tone::kTestHz), 0.2) << "the server that came up later";

    player.PlayWave("long.wav");
    QTest::qWait(300);
    pulse.Kill();
    player.PlayWave("start.wav");
    QTest::qWait(300);

    ASSERT_TRUE(pulse.Start(socketDir.path()));
    sound = pulse.Record([&] { player.PlayWave("start.wav"); }, 700);
    EXPECT_GE(tone::SecondsSounding(sound, tone::kTestHz), 0.2) << "the server started again";
}

TEST_F(ServerFaults, AServerThatStopsAnsweringHoldsNeitherACueNorTheClose)
{
    PrivatePulse pulse;
    if (!pulse.Start(socketDir.path()))
        GTEST_SKIP() << "no pulseaudio and parec on this machine";
    {
        SoundCuePlayer frozenOut(folder.path());
        frozenOut.PlayWave("long.wav");
        QTest::qWait(300);
        pulse.Freeze();
        frozenOut.PlayWave("start.wav"); // returns while the server is frozen, or the test never ends
        QTest::qWait(200);
    }
    // The player is gone while its server neither answers nor goes away.
    {
        SoundCuePlayer late(folder.path());
        late.PlayWave("start.wav");
        QTest::qWait(100);
    }
    pulse.Thaw();
}

TEST(MissingModule, IsSilenceAndNoError)
{
    CueFolder folder(false);
    folder.Write("start.wav", wave_bytes::Tone());
    SoundCuePlayer player(folder.path());
    player.PlayWave("start.wav");
    player.PlayWave("end.wav");
    EXPECT_FALSE(player.Loaded());
}

// Anything but a regular file named like the module is silence, and holds up neither a cue nor
// the player's end. (The dynamic loader would wait in a FIFO's open for a writer, holding a lock
// that every later load in the process needs.)
TEST(UnloadableModule, IsSilenceAndHoldsNothingUp)
{
    namespace fs = std::filesystem;
    struct Row {
        const char* what;
        std::function<void(const fs::path& module)> make;
    };
    const Row rows[] = {
        {"a FIFO", [](const fs::path& module) { ASSERT_EQ(::mkfifo(module.c_str(), 0644), 0); }},
        {"a link to a FIFO",
         [](const fs::path& module) {
             const fs::path fifo = module.parent_path() / "elsewhere.so";
             ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
             fs::create_symlink(fifo.filename(), module);
         }},
        {"a folder", [](const fs::path& module) { fs::create_directory(module); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CueFolder folder(false);
        folder.Write("start.wav", wave_bytes::Tone());
        r.make(folder.path() / SoundCuePlayer::kModuleName);
        SoundCuePlayer player(folder.path());
        player.PlayWave("start.wav");
        QTest::qWait(100);
        player.PlayWave("start.wav");
        EXPECT_FALSE(player.Loaded());
    }
    // A module whose start never returns holds up the player's end no more.
    {
        CueFolder folder(false);
        fs::create_symlink(TAVRIN_STUCK_MODULE, folder.path() / SoundCuePlayer::kModuleName);
        SoundCuePlayer player(folder.path());
        player.PlayWave("start.wav");
        QTest::qWait(100);
        EXPECT_FALSE(player.Loaded());
    }
    // The loader is free afterwards: the real module loads.
    CueFolder real;
    SoundCuePlayer player(real.path());
    player.PlayWave("start.wav");
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.Loaded(); }, 10000));
}

} // namespace
