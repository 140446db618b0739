// The benchmarks' yardstick: a minimal Qt Widgets window, a large QLabel updated by a 1-second QTimer.
// With TAVRIN_BENCH_FIRST_FRAME=1 it prints its first-frame stamp exactly as the program does.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <time.h>

namespace {

class FirstFrameStamp : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [] {
                timespec ts{};
                clock_gettime(CLOCK_MONOTONIC, &ts);
                std::printf("first-frame %lld\n", (long long)ts.tv_sec * 1'000'000'000 + ts.tv_nsec);
                std::fflush(stdout);
            });
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("99:59"));
    label.setAlignment(Qt::AlignCenter);
    QFont font = label.font();
    font.setBold(true);
    font.setPixelSize(67);
    label.setFont(font);
    label.resize(473, 149);

    int left = 99 * 60 + 59;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &label, [&] {
        left = left > 0 ? left - 1 : 99 * 60 + 59;
        label.setText(QStringLiteral("%1:%2").arg(left / 60, 2, 10, QLatin1Char('0')).arg(left % 60, 2, 10, QLatin1Char('0')));
    });
    // "--idle": the same window with no timer, for what Qt itself wakes up for.
    if (!app.arguments().contains(QStringLiteral("--idle")))
        timer.start(1000);

    if (qEnvironmentVariableIntValue("TAVRIN_BENCH_FIRST_FRAME"))
        app.installEventFilter(new FirstFrameStamp);
    label.show();
    return app.exec();
}
