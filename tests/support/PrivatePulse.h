// A PulseAudio server of the test's own, on its own socket, with only a null sink, and recording
// of what that sink carries.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <signal.h>
#include <vector>

#include "support/TempDir.h"

class PrivatePulse {
public:
    static constexpr int kRate = 44100;

    // The socket is created where `socketDir` says (a fresh folder by default), so a test can
    // start a server again on the same address.
    bool start(std::filesystem::path socketDir = {})
    {
        const QString pulseaudio = QStandardPaths::findExecutable("pulseaudio");
        if (pulseaudio.isEmpty() || QStandardPaths::findExecutable("parec").isEmpty())
            return false;
        const QString dir = QString::fromStdString(dir_.path().string());
        socket_ = QString::fromStdString(((socketDir.empty() ? dir_.path() : socketDir) / "native").string());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* var : {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"})
            env.insert(var, dir);
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(pulseaudio, {"-n", "--daemonize=no", "--system=false", "--exit-idle-time=-1",
                                   "--use-pid-file=no", "--log-level=error", "-L",
                                   "module-null-sink sink_name=null rate=44100", "-L",
                                   "module-native-protocol-unix auth-anonymous=1 socket=" + socket_});
        if (!server_.waitForStarted(5000))
            return false;
        return QTest::qWaitFor([&] { return std::filesystem::exists(socket_.toStdString()); }, 5000);
    }
    ~PrivatePulse() { stop(); }
    PrivatePulse() = default;
    PrivatePulse(const PrivatePulse&) = delete;
    PrivatePulse& operator=(const PrivatePulse&) = delete;

    void stop()
    {
        stopRecording();
        if (server_.state() != QProcess::NotRunning) {
            ::kill(pid_t(server_.processId()), SIGCONT);
            server_.terminate();
            if (!server_.waitForFinished(3000))
                server_.kill();
            server_.waitForFinished(1000);
        }
        std::filesystem::remove(socket_.toStdString());
    }
    // The server stops answering without going away.
    void freeze() { ::kill(pid_t(server_.processId()), SIGSTOP); }
    void thaw() { ::kill(pid_t(server_.processId()), SIGCONT); }
    void kill()
    {
        stopRecording();
        server_.kill();
        server_.waitForFinished(3000);
        std::filesystem::remove(socket_.toStdString());
    }

    QString server() const { return "unix:" + socket_; }

    // How many playback streams the server holds, or -1 when it does not say.
    int playbackStreams() const
    {
        QProcess pactl;
        pactl.start("pactl", {"--server=" + server(), "list", "short", "sink-inputs"});
        if (!pactl.waitForFinished(3000) || pactl.exitCode() != 0)
            return -1;
        return int(pactl.readAllStandardOutput().count('\n'));
    }

    // What the null sink carried while `play` ran and the next `ms` of sound: mono, kRate. One
    // recording runs from the first call on, so its start-up is waited for once.
    std::vector<std::int16_t> record(const std::function<void()>& play, int ms)
    {
        const QString raw = QString::fromStdString((dir_.path() / "capture.raw").string());
        const auto size = [&] { return QFileInfo(raw).size(); };
        if (recorder_.state() == QProcess::NotRunning) {
            std::filesystem::remove(raw.toStdString());
            recorder_.setStandardOutputFile(raw);
            recorder_.start("parec", {"--server=" + server(), "-d", "null.monitor", "--format=s16le",
                                      "--channels=1", "--rate=44100", "--latency-msec=20"});
            if (!recorder_.waitForStarted(3000))
                return {};
            // The monitor's sound flows only a while after the recording starts.
            (void)QTest::qWaitFor([&] { return size() > 0; }, 5000);
        }
        // The null sink hands out its sound in late, large blocks: wait for those that hold it.
        const qint64 atPlay = size() & ~qint64(1);
        QElapsedTimer playing;
        playing.start();
        play();
        const qint64 until = atPlay + (playing.elapsed() + ms) * (kRate * 2 / 1000);
        (void)QTest::qWaitFor([&] { return size() >= until; }, ms + 5000);
        QFile file(raw);
        file.open(QIODevice::ReadOnly);
        file.seek(atPlay);
        const QByteArray pcm = file.read(until - atPlay);
        std::vector<std::int16_t> samples(std::size_t(pcm.size() / 2));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::int16_t(std::uint8_t(pcm[qsizetype(2 * i)]) | std::uint8_t(pcm[qsizetype(2 * i + 1)]) << 8);
        return samples;
    }

private:
    void stopRecording()
    {
        if (recorder_.state() != QProcess::NotRunning) {
            recorder_.terminate();
            recorder_.waitForFinished(3000);
        }
    }

    TempDir dir_;
    QString socket_;
    QProcess server_;
    QProcess recorder_;
};
