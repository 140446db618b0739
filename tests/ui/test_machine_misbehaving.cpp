// The machine misbehaving under the real main window: broken or missing cues with no sound
// server, and a settings file that cannot be written. The program runs on in every case.
#include "test_main_window_fixture.h"

#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SoundCuePlayer.h"
#include "sound/WaveSynth.h"

namespace {

class MachineMisbehavingTest : public MainWindowTest {
protected:
    static void SetUpTestSuite()
    {
        // No sound server for this whole process, set before anything of the audio stack exists.
        qputenv("PULSE_SERVER", "unix:/nonexistent/tavrin-no-server");
    }

    void writeWave(const char* name, const std::string& bytes)
    {
        std::filesystem::create_directories(dir / "wave");
        TempDir::writeBytes(dir / "wave" / name, bytes);
    }
    static std::string goodWave(const char* name)
    {
        const auto bytes = tavrin::synthesiseCue(name);
        return std::string(bytes.begin(), bytes.end());
    }

    // A whole countdown of three seconds through the real player: reminder at 2, end at 0.
    void countDownWith(SoundCuePlayer& player)
    {
        writeIni({"time=3", "oneover=2"});
        form = std::make_unique<MainWindow>(iniPath(), player);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->start();
        for (int i = 0; i < 3; ++i) {
            form->tick();
            QTest::qWait(20);
        }
        EXPECT_EQ(form->displayText(), QStringLiteral("0"));
        EXPECT_FALSE(parts(*form).tickTimer->enabled());
        EXPECT_TRUE(messages.empty());
    }
};

} // namespace

TEST_F(MachineMisbehavingTest, BrokenOrMissingEndCuesGiveTheDefaultAlertAndTheCountdownRunsOn)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool alert = true;
    } const cases[] = {
        {"all three cues good (the control)",
         [this] {
             for (const char* name : {"start.wav", "warn.wav", "end.wav"})
                 writeWave(name, goodWave(name));
         },
         false},
        {"no wave folder", [] {}},
        {"end.wav missing",
         [this] {
             writeWave("start.wav", goodWave("start.wav"));
             writeWave("warn.wav", goodWave("warn.wav"));
         }},
        {"end.wav truncated", [this] { writeWave("end.wav", goodWave("end.wav").substr(0, 30)); }},
        {"end.wav is no audio", [this] { writeWave("end.wav", "[set]\r\ntime=60\r\n"); }},
        {"end.wav unreadable",
         [this] {
             writeWave("end.wav", goodWave("end.wav"));
             ::chmod((dir / "wave" / "end.wav").c_str(), 0);
         }},
        {"end.wav is a folder", [this] { std::filesystem::create_directories(dir / "wave" / "end.wav"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir / "wave");
        c.prepare();
        std::filesystem::create_symlink(std::filesystem::path(TAVRIN_BUILD_PROGRAM_DIR) / SoundCuePlayer::kModuleName,
                                        dir / SoundCuePlayer::kModuleName);
        SoundCuePlayer player(dir.path());
        // What the end cue played (the cues before it may have been cut off before they began).
        std::mutex mutex;
        std::optional<SoundCuePlayer::Source> endSource;
        player.observe([&](const std::string& path, SoundCuePlayer::Source s) {
            std::lock_guard lock(mutex);
            if (path.ends_with("/end.wav"))
                endSource = s;
        });
        countDownWith(player);
        ASSERT_TRUE(QTest::qWaitFor([&] { std::lock_guard lock(mutex); return endSource.has_value(); }, 3000));
        const bool alerted = endSource == SoundCuePlayer::Source::Alert;
        // Root reads a file without read permission, so there it plays as a good one.
        if (std::string(c.name) != "end.wav unreadable" || ::geteuid() != 0) {
            EXPECT_EQ(alerted, c.alert);
        }
        std::filesystem::remove(dir / SoundCuePlayer::kModuleName);
        form->close();
        form.reset();
    }
}

TEST_F(MachineMisbehavingTest, ASetIniThatIsAFolderGivesDefaultsAndTheWriteMessageAtClose)
{
    std::filesystem::create_directories(iniPath());
    MainWindow& w = open();
    EXPECT_EQ(w.displayText(), QStringLiteral("60"));
    EXPECT_EQ(w.outerSize(), QSize(473, 149));
    EXPECT_TRUE(messages.empty());
    w.close();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Unable to write to %1.").arg(QString::fromStdString(iniPath().string())));
    EXPECT_TRUE(std::filesystem::is_directory(iniPath()));
}

// A read-only set.ini (and, for a user other than root, a read-only program folder): the old
// file stays as it was and the close reports the write failure once.
TEST_F(MachineMisbehavingTest, AReadOnlySettingsFileIsKeptAndTheCloseSaysSo)
{
    writeIni({"time=5", "formwidth=500"});
    const std::string before = iniBytes();
    ::chmod(iniPath().c_str(), 0444);
    MainWindow& w = open();
    EXPECT_EQ(w.displayText(), QStringLiteral("5"));
    w.close();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Unable to write to %1.").arg(QString::fromStdString(iniPath().string())));
    EXPECT_EQ(iniBytes(), before);
}

TEST_F(MachineMisbehavingTest, AReadOnlyProgramFolderKeepsTheFileAndTheCloseSaysSo)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only folder; the read-only file case covers the refusal";
    ::chmod(dir.path().c_str(), 0555);
    MainWindow& w = open();
    w.close();
    ::chmod(dir.path().c_str(), 0755);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Unable to write to ")));
    EXPECT_FALSE(std::filesystem::exists(iniPath()));
}
