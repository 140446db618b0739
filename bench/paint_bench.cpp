// Times the main window's repaints at its default size and at full HD: a full repaint of each
// display, and a tick (the next second shown, repainted and flushed), plain and see-through.
// Prints "paint <what> <w>x<h> <median us>".
#include <QApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/CountdownKeys.h"
#include "core/SettingsFile.h"
#include "platform/ColorKeyTransparency.h"
#include "platform/LedDisplay.h"
#include "platform/TextDisplay.h"
#include "ui/MainWindow.h"

namespace {

struct SilentPlayer : tavrin::CuePlayer {
    void playWave(std::string_view) override {}
};

constexpr int Rounds = 40;

// `prepare` runs before each timed round, outside the time.
template <typename F, typename P = void (*)(int)>
double medianUs(F&& once, P prepare = [](int) {})
{
    std::vector<double> us;
    for (int i = 0; i < Rounds; ++i) {
        prepare(i);
        QElapsedTimer t;
        t.start();
        once(i);
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
}

void writeSettings(const QString& dir, bool led)
{
    tavrin::SettingsFile settings(QDir(dir).filePath(QStringLiteral("set.ini")).toStdString());
    tavrin::writeLengthText(settings, "5999");
    tavrin::writeReminderText(settings, "10");
    tavrin::writeShowLed(settings, led);
}

// Runs the event loop for `ms`.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the window is on the screen, for five seconds at most.
bool waitForExposed(QWidget& widget)
{
    const QDeadlineTimer deadline(5000);
    while (!(widget.windowHandle() && widget.windowHandle()->isExposed()) && !deadline.hasExpired())
        wait(10);
    return widget.windowHandle() && widget.windowHandle()->isExposed();
}

// Everything a tick sets off: the repaint, the flush and, while see-through, the shape's update.
void runPostedWork()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    writeSettings(dir.path(), false);
    SilentPlayer player;
    MainWindow form(tavrin::SettingsFile::pathIn(dir.path().toStdString()), player);
    auto* textDisplay = form.findChild<TextDisplay*>(QStringLiteral("textDisplay"));
    auto* ledDisplay = form.findChild<LedDisplay*>(QStringLiteral("ledDisplay"));
    form.setWindowFlag(Qt::FramelessWindowHint, true);
    form.show();
    if (!waitForExposed(form))
        return 1;

    for (const QSize size : {QSize(473, 149), QSize(1920, 1080)}) {
        form.resize(size);
        wait(200);
        const QSize got = form.size();
        const auto report = [&](const char* what, double us) {
            std::printf("paint %s %dx%d %.0f\n", what, got.width(), got.height(), us);
        };
        // Seconds in a row, as ticks show them.
        const auto tick = [&](int i) {
            const int left = 5999 - i;
            // What the window does with a tick's text: both displays get it.
            const QString text = QString::asprintf("%02d:%02d", left / 60, left % 60);
            textDisplay->setText(text);
            ledDisplay->setCaption(text);
            runPostedWork();
        };
        const auto noPrepare = [](int) {};

        for (const bool led : {false, true}) {
            writeSettings(dir.path(), led);
            form.loadCountdown();
            wait(50);
            QWidget* display = led ? static_cast<QWidget*>(ledDisplay) : textDisplay;
            report(led ? "led" : "text", medianUs([&](int) { display->repaint(); }));
            report(led ? "tick-led" : "tick-text", medianUs(tick, noPrepare));

            ColorKeyTransparency& transparency = ColorKeyTransparency::of(&form);
            transparency.setKey(form.windowColor());
            transparency.setEnabled(true);
            wait(50);
            report(led ? "tick-see-through-led" : "tick-see-through-text", medianUs(tick, noPrepare));
            transparency.setEnabled(false);
            wait(50);
        }
    }
    std::fflush(stdout);
    return 0;
}
