// The real cue player, playing into a private PulseAudio server with a null sink.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSoundEffect>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "CueFolder.h"
#include "platform/SoundCuePlayer.h"

namespace {

// A PulseAudio server of the test's own, on its own socket, with only a null sink.
class PrivatePulse {
public:
    bool Start()
    {
        const QString pulseaudio = QStandardPaths::findExecutable("pulseaudio");
        if (pulseaudio.isEmpty() || QStandardPaths::findExecutable("parec").isEmpty())
            return false;
        const QString dir = QString::fromStdString(dir_.path().string());
        socket_ = dir + "/native";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* var : {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"})
            env.insert(var, dir);
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(pulseaudio, {"-n", "--daemonize=no", "--system=false", "--exit-idle-time=-1",
                                   "--use-pid-file=no", "--log-level=error", "-L", "module-null-sink sink_name=null",
                                   "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket_});
        if (!server_.waitForStarted(5000))
            return false;
        return QTest::qWaitFor([&] { return std::filesystem::exists(socket_.toStdString()); }, 5000);
    }
    ~PrivatePulse()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(3000))
                server_.kill();
            server_.waitForFinished(1000);
        }
    }
    QString Server() const { return "unix:" + socket_; }

    // The loudest sample the null sink carried while `play` ran and the next `ms` of sound.
    int PeakWhile(const std::function<void()>& play, int ms)
    {
        const QString raw = QString::fromStdString((dir_.path() / "capture.raw").string());
        std::filesystem::remove(raw.toStdString());
        QProcess rec;
        rec.setStandardOutputFile(raw);
        rec.start("parec", {"--server=" + Server(), "-d", "null.monitor", "--format=s16le", "--channels=1",
                            "--rate=44100", "--latency-msec=20"});
        if (!rec.waitForStarted(3000))
            return -1;
        // The null sink hands out its sound in late, large blocks: wait for the recording to flow,
        // then for the block that holds the cue.
        const auto size = [&] { return QFileInfo(raw).size(); };
        (void)QTest::qWaitFor([&] { return size() > 0; }, 5000);
        const qint64 atPlay = size();
        play();
        (void)QTest::qWaitFor([&] { return size() >= atPlay + qint64(ms) * 88; }, ms + 5000);
        rec.terminate();
        rec.waitForFinished(3000);
        QFile file(raw);
        file.open(QIODevice::ReadOnly);
        const QByteArray pcm = file.readAll();
        int peak = 0;
        for (qsizetype i = 0; i + 1 < pcm.size(); i += 2) {
            const auto s = std::int16_t(std::uint8_t(pcm[i]) | std::uint8_t(pcm[i + 1]) << 8);
            peak = std::max(peak, std::abs(int(s)));
        }
        return peak;
    }

private:
    TempDir dir_;
    QString socket_;
    QProcess server_;
};

constexpr int kAudible = 2000;

struct RealPlayer : ::testing::Test {
    static inline std::unique_ptr<PrivatePulse> pulse;
    static void SetUpTestSuite()
    {
        pulse = std::make_unique<PrivatePulse>();
        if (pulse->Start())
            qputenv("PULSE_SERVER", pulse->Server().toUtf8());
        else
            pulse.reset();
    }
    static void TearDownTestSuite() { pulse.reset(); }
    void SetUp() override
    {
        if (!pulse)
            GTEST_SKIP() << "no pulseaudio and parec on this machine";
    }
    CueFolder folder;
};

TEST_F(RealPlayer, PlaysAGeneratedWaveIntoTheSink)
{
    SoundCuePlayer player(folder.path());
    EXPECT_EQ(player.Current(), nullptr);
    qint64 callMs = -1;
    const int peak = pulse->PeakWhile([&] { callMs = TimeOf([&] { player.PlayWave("start.wav"); }); }, 1200);
    EXPECT_LT(callMs, 100) << "PlayWave waits for nothing";
    ASSERT_NE(player.Current(), nullptr);
    EXPECT_EQ(player.Current()->source().toLocalFile().toStdString(), (folder.path() / "wave" / "start.wav").string());
    EXPECT_GT(peak, kAudible);
}

TEST_F(RealPlayer, SilenceWithoutACue)
{
    EXPECT_LT(pulse->PeakWhile([] {}, 400), kAudible);
}

TEST_F(RealPlayer, AMissingFilePlaysTheBuiltInAlert)
{
    SoundCuePlayer player(folder.path());
    const int peak = pulse->PeakWhile([&] { player.PlayWave("end.wav"); }, 1200);
    ASSERT_NE(player.Current(), nullptr);
    EXPECT_EQ(player.Current()->source(), SoundCuePlayer::DefaultAlert());
    EXPECT_GT(peak, kAudible);
}

TEST_F(RealPlayer, UnplayableAndNeverLoadingFilesFallBackToTheAlert)
{
    struct Row {
        const char* name;
        int withinMs;
    };
    for (const Row& r : {Row{"24bit.wav", 500}, Row{"truncated.wav", SoundCuePlayer::kLoadTimeoutMs + 500}}) {
        SoundCuePlayer player(folder.path());
        player.PlayWave(r.name);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return player.Current() && player.Current()->source() == SoundCuePlayer::DefaultAlert(); },
            r.withinMs))
            << r.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return player.Current()->isPlaying(); }, 1000)) << r.name;
    }
}

TEST_F(RealPlayer, ANewCueCutsTheOldOneOff)
{
    SoundCuePlayer player(folder.path());
    player.PlayWave("start.wav");
    QPointer<const QSoundEffect> first = player.Current();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first && first->isPlaying(); }, 1000));
    player.PlayWave("warn.wav");
    EXPECT_NE(player.Current(), first.data());
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 500)) << "the old effect is released";
    EXPECT_EQ(player.findChildren<QSoundEffect*>().size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.Current()->isPlaying(); }, 1000));
}

} // namespace
