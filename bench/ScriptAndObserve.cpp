// ScriptAndObserve: first-frame stamp, scripted commands and a log of ticks and repaints.
#include "bench/ScriptAndObserve.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <time.h>

#include "platform/TextDisplay.h"
#include "platform/TickTimer.h"

namespace {

// Drives and records a window from inside its own event loop. An application-wide filter waits for
// the first widget paint, and a queued call then prints the stamp and starts the script. Script
// items are invoked by name on the window, while filters on the two displays and a connection to
// the tick timer feed the log. The observer is a child of the window and lives as long as it does.
long long nowNs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return (long long)ts.tv_sec * 1'000'000'000 + ts.tv_nsec;
}

class ScriptedObserver : public QObject {
public:
    ScriptedObserver(QWidget* form)
        : QObject(form), form_(form)
    {
        stampFirstFrame_ = qEnvironmentVariableIntValue("TAVRIN_BENCH_FIRST_FRAME") != 0;
        script_ = qEnvironmentVariable("TAVRIN_BENCH_RUN").split(QLatin1Char(','), Qt::SkipEmptyParts);
        repeats_ = qEnvironmentVariableIntValue("TAVRIN_BENCH_REPEAT");
        const QByteArray logPath = qgetenv("TAVRIN_BENCH_LOG");
        // Append mode keeps earlier runs' lines. When the open fails, log_ stays null and neither
        // display filters nor the tick connection are set up.
        if (!logPath.isEmpty())
            log_ = std::fopen(logPath.constData(), "a");
        label_ = form->findChild<TextDisplay*>(QStringLiteral("textDisplay"));
        if (log_) {
            for (const char* name : {"textDisplay", "ledDisplay"})
                if (QWidget* w = form->findChild<QWidget*>(QLatin1String(name)))
                    w->installEventFilter(this);
            // Connected only with a log open, so onTick may call log() unchecked, and repeats are
            // counted only then.
            if (auto* timer = form->findChild<TickTimer*>())
                connect(timer, &TickTimer::timeout, this, [this, timer] { onTick(timer); });
        }
        // Any widget's first paint: the frame is on screen once that pass has been flushed.
        qApp->installEventFilter(this);
    }
    ~ScriptedObserver() override
    {
        if (log_)
            std::fclose(log_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (!painted_ && watched->isWidgetType()) {
            painted_ = true;
            qApp->removeEventFilter(this);
            // Queued: runs after the repaint manager has flushed this pass to the display.
            QTimer::singleShot(0, this, [this] { onFirstFrame(); });
        }
        // Both displays are judged by label_'s text, so "00:59" painted on each, or painted again
        // after an expose, gives one line.
        if (log_ && label_ && (watched == label_ || watched->objectName() == QLatin1String("ledDisplay"))) {
            const QString text = label_->text();
            if (text != lastPainted_) {
                lastPainted_ = text;
                log("paint", qPrintable(text));
            }
        }
        return false;
    }

private:
    // Needs log_ open: callers check it. Flushing each line lets a reader follow the file while
    // the program runs.
    void log(const char* what, const char* text = "")
    {
        std::fprintf(log_, "%s %lld %s\n", what, nowNs(CLOCK_BOOTTIME), text);
        std::fflush(log_);
    }

    void onFirstFrame()
    {
        if (stampFirstFrame_) {
            std::printf("first-frame %lld\n", nowNs(CLOCK_MONOTONIC));
            std::fflush(stdout);
        }
        runScript();
    }

    // Resumes from step_, which has already moved past the "@" item. With "start,@1500,stop" it
    // invokes "start", returns to the event loop, and 1500 ms later goes on at "stop". A wait that
    // is no number counts as 0.
    void runScript()
    {
        while (step_ < script_.size()) {
            const QString item = script_.at(step_++).trimmed();
            if (item.startsWith(QLatin1Char('@'))) {
                QTimer::singleShot(item.mid(1).toInt(), this, [this] { runScript(); });
                return;
            }
            invoke(item.toLatin1());
        }
    }

    void invoke(const QByteArray& slot)
    {
        // Logged ahead of the call, so the stamp does not include the slot's own work.
        if (log_ && (slot == "start" || slot == "toggleRunning"))
            log("start");
        if (!QMetaObject::invokeMethod(form_, slot.constData()))
            std::fprintf(stderr, "bench: no slot %s\n", slot.constData());
    }

    // Qt calls slots in connection order, so those connected earlier have already handled this
    // tick when the text and enabled() are read.
    void onTick(TickTimer* timer)
    {
        log("tick", label_ ? qPrintable(label_->text()) : "");
        if (!timer->enabled() && repeats_ > 0) {
            --repeats_;
            // Going through invoke gives each restart its own "start" line.
            QTimer::singleShot(1000, this, [this] { invoke("toggleRunning"); });
        }
    }

    QPointer<QWidget> form_;
    TextDisplay* label_ = nullptr;
    std::FILE* log_ = nullptr;
    bool stampFirstFrame_ = false;
    bool painted_ = false;
    QStringList script_;
    qsizetype step_ = 0;
    int repeats_ = 0;
    QString lastPainted_;
};

} // namespace

void scriptAndObserve(QWidget* form)
{
    if (qEnvironmentVariableIsEmpty("TAVRIN_BENCH_FIRST_FRAME") && qEnvironmentVariableIsEmpty("TAVRIN_BENCH_RUN")
        && qEnvironmentVariableIsEmpty("TAVRIN_BENCH_LOG"))
        return;
    new ScriptedObserver(form);
}
