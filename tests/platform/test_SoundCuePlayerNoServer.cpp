// The real cue player with no sound server, and with a file that never finishes loading.
#include <gtest/gtest.h>

#include <QSoundEffect>

#include "CueFolder.h"
#include "platform/SoundCuePlayer.h"

namespace {

struct NoServer : ::testing::Test {
    static void SetUpTestSuite()
    {
        // Before anything of the audio stack exists in this process.
        qputenv("PULSE_SERVER", "unix:/nonexistent/tavrin-no-server");
    }
    CueFolder folder;
};

TEST_F(NoServer, EveryKindOfCueReturnsAtOnceAndTheProgramGoesOn)
{
    SoundCuePlayer player(folder.path());
    EXPECT_EQ(player.Current(), nullptr) << "no audio before the first cue";
    for (const char* name : {"start.wav", "end.wav", "truncated.wav", "24bit.wav", "warn.wav", "start.wav"}) {
        EXPECT_LT(TimeOf([&] { player.PlayWave(name); }), 200) << name;
        QTest::qWait(50);
    }
    ASSERT_NE(player.Current(), nullptr);
    EXPECT_EQ(player.Current()->source().fileName(), "start.wav");
}

// Reaches a file past the check that PlayWave makes, as a file changed behind our back would.
class UncheckedPlayer : public SoundCuePlayer {
public:
    using SoundCuePlayer::Play;
    using SoundCuePlayer::SoundCuePlayer;
};

TEST_F(NoServer, AFileThatNeverLoadsGivesTheAlertAndHangsNothing)
{
    {
        UncheckedPlayer player(folder.path());
        player.PlayWave("start.wav");
        QTest::qWait(50);
        player.Play(QUrl::fromLocalFile(QString::fromStdString((folder.path() / "wave" / "truncated.wav").string())),
                    true);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return player.Current()->source() == SoundCuePlayer::DefaultAlert(); },
            SoundCuePlayer::kLoadTimeoutMs + 1000));
        // Releasing effects from here on would wait for the stuck load: each of these would hang.
        for (const char* name : {"warn.wav", "start.wav", "end.wav"}) {
            EXPECT_LT(TimeOf([&] {
                          player.PlayWave(name);
                          QTest::qWait(100);
                      }),
                      1000)
                << name;
        }
    }
    // The player is gone without waiting for the load either.
    SUCCEED();
}

} // namespace
