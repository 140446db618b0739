// Times one full repaint of the main window's text and LED displays, and one colour-key mask
// update, at the window's default size and at full HD. Prints "paint <what> <w>x<h> <median us>".
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/ColorKeyTransparency.h"
#include "platform/LedDisplay.h"
#include "ui/Unit1.h"

namespace {

struct SilentPlayer : tavrin::CuePlayer {
    void PlayWave(std::string_view) override {}
};

constexpr int Rounds = 40;

// `prepare` runs before each timed round, outside the time.
template <typename F, typename P = void (*)(int)>
double MedianUs(F&& once, P prepare = [](int) {})
{
    std::vector<double> us;
    for (int i = 0; i < Rounds; ++i) {
        prepare(i);
        QElapsedTimer t;
        t.start();
        once();
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
}

void WriteSettings(const QString& dir, bool led)
{
    std::ofstream(QDir(dir).filePath(QStringLiteral("set.ini")).toStdString())
        << "[set]\ntime=5999\noneover=10\nshowled=" << (led ? 1 : 0) << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    WriteSettings(dir.path(), false);
    SilentPlayer player;
    TFrmMain form(dir.path().toStdString(), player);
    form.setWindowFlag(Qt::FramelessWindowHint, true);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;

    for (const QSize size : {QSize(473, 149), QSize(1920, 1080)}) {
        form.resize(size);
        QTest::qWait(200);
        const QSize got = form.size();
        const auto report = [&](const char* what, double us) {
            std::printf("paint %s %dx%d %.0f\n", what, got.width(), got.height(), us);
        };

        WriteSettings(dir.path(), false);
        form.LoadCountdown();
        QTest::qWait(50);
        report("text", MedianUs([&] { form.Label_tm->repaint(); }));

        WriteSettings(dir.path(), true);
        form.LoadCountdown();
        QTest::qWait(50);
        report("led", MedianUs([&] { form.RzLED->repaint(); }));

        WriteSettings(dir.path(), false);
        form.LoadCountdown();
        QTest::qWait(50);
        // The transparent mode's own update: render, find the key pixels, set the mask. The
        // text changes each round, as on a tick, so no round can reuse the last mask.
        ColorKeyTransparency& transparency = ColorKeyTransparency::Of(&form);
        transparency.SetKey(form.Color());
        transparency.SetEnabled(true);
        report("mask", MedianUs([&] { transparency.UpdateMask(); },
                                [&](int i) { form.SetDisplayText(i % 2 ? QStringLiteral("99:58") : QStringLiteral("99:59")); }));
        transparency.SetEnabled(false);
        form.clearMask();
    }
    std::fflush(stdout);
    return 0;
}
