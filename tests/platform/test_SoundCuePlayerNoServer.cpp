// The real cue player without a sound server, with one that comes up later, dies mid-cue or
// stops answering, and without its module: playWave returns while the server is away or frozen and nothing hangs.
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
        folder.write("start.wav", wave_bytes::tone());
        folder.write("long.wav", wave_bytes::tone(440, 3.0));
        folder.write("bad.wav", "not a sound");
        sources.attach(player);
    }
    bool waitForChoices(std::size_t n) { return QTest::qWaitFor([&] { return sources.count() >= n; }, 3000); }

    CueFolder folder;
    SoundCuePlayer player{folder.path()};
    ChosenSources sources;
};

TEST_F(ServerFaults, NoServerIsSilenceAndEveryCueStillReturnsAtOnce)
{
    const char* names[] = {"start.wav", "missing.wav", "bad.wav", "long.wav", "start.wav"};
    for (const char* name : names) {
        player.playWave(name);
        QTest::qWait(50);
    }
    ASSERT_TRUE(waitForChoices(std::size(names)));
    const auto all = sources.all();
    EXPECT_EQ(all[1].source, Source::Alert);
    EXPECT_EQ(all[2].source, Source::Alert);
    EXPECT_EQ(all[4].source, Source::File);
    EXPECT_EQ(all[4].path, folder.wave("start.wav").string());
}

TEST_F(ServerFaults, AServerThatComesUpLaterOrDiesMidCueIsConnectedAgainAtTheNextCue)
{
    PrivatePulse pulse;
    player.playWave("start.wav");
    ASSERT_TRUE(waitForChoices(1));

    if (!pulse.start(socketDir.path()))
        GTEST_SKIP() << "no pulseaudio and parec on this machine";
    auto sound = pulse.record([&] { player.playWave("start.wav"); }, 700);
    EXPECT_GE(tone::secondsSounding(sound, tone::kTestHz), 0.2) << "the server that came up later";

    player.playWave("long.wav");
    QTest::qWait(300);
    pulse.kill();
    player.playWave("start.wav");
    QTest::qWait(300);

    ASSERT_TRUE(pulse.start(socketDir.path()));
    sound = pulse.record([&] { player.playWave("start.wav"); }, 700);
    EXPECT_GE(tone::secondsSounding(sound, tone::kTestHz), 0.2) << "the server started again";
}

TEST_F(ServerFaults, AServerThatStopsAnsweringHoldsNeitherACueNorTheClose)
{
    PrivatePulse pulse;
    if (!pulse.start(socketDir.path()))
        GTEST_SKIP() << "no pulseaudio and parec on this machine";
    {
        SoundCuePlayer frozenOut(folder.path());
        frozenOut.playWave("long.wav");
        QTest::qWait(300);
        pulse.freeze();
        frozenOut.playWave("start.wav"); // returns while the server is frozen, or the test never ends
        QTest::qWait(200);
    }
    // The player is gone while its server neither answers nor goes away.
    {
        SoundCuePlayer late(folder.path());
        late.playWave("start.wav");
        QTest::qWait(100);
    }
    pulse.thaw();
}

TEST(MissingModule, IsSilenceAndNoError)
{
    CueFolder folder(false);
    folder.write("start.wav", wave_bytes::tone());
    SoundCuePlayer player(folder.path());
    player.playWave("start.wav");
    player.playWave("end.wav");
    EXPECT_FALSE(player.loaded());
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
        folder.write("start.wav", wave_bytes::tone());
        r.make(folder.path() / SoundCuePlayer::kModuleName);
        SoundCuePlayer player(folder.path());
        player.playWave("start.wav");
        QTest::qWait(100);
        player.playWave("start.wav");
        EXPECT_FALSE(player.loaded());
    }
    // A module whose start never returns holds up the player's end no more.
    {
        CueFolder folder(false);
        fs::create_symlink(TAVRIN_STUCK_MODULE, folder.path() / SoundCuePlayer::kModuleName);
        SoundCuePlayer player(folder.path());
        player.playWave("start.wav");
        QTest::qWait(100);
        EXPECT_FALSE(player.loaded());
    }
    // The loader is free afterwards: the real module loads.
    CueFolder real;
    SoundCuePlayer player(real.path());
    player.playWave("start.wav");
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.loaded(); }, 10000));
}

} // namespace
