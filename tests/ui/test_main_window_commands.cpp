// The main window's commands as a user drives them: keys, menu, double-click, and the tick they start.
#include "test_main_window_fixture.h"

#include <QKeyEvent>
#include <QMenu>

namespace {

const QColor Lime(0, 255, 0);
const QColor Red(255, 0, 0);

void DoubleClick(QWidget* display)
{
    QTest::mouseDClick(display, Qt::LeftButton);
    // Qt 6.4 leaves the button recorded as held after mouseDClick.
    QTest::mouseRelease(display, Qt::LeftButton);
}

void Ticks(MainWindow& w, int n)
{
    for (int i = 0; i < n; ++i)
        w.tick();
}

} // namespace

// ---- Keys -------------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    int startTicks;              // ticks run after a first Start, before the key (0: not started)
    bool pausedBefore;           // Pause after those ticks
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Cues cuesFromKey;            // cues the key itself played
    bool runningAfter;
    const char* displayAfter;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeySequenceTest : public MainWindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeySequenceTest, OnePressAndRelease)
{
    const KeyCase& c = GetParam();
    WriteIni({"time=60"});
    MainWindow& w = OpenActive();
    if (c.startTicks > 0) {
        w.start();
        Ticks(w, c.startTicks);
        if (c.pausedBefore)
            w.pause();
    }
    cues.played.clear();

    QTest::keyClick(&w, c.key, c.modifiers);

    EXPECT_EQ(cues.played, c.cuesFromKey);
    EXPECT_EQ(Running(), c.runningAfter);
    EXPECT_EQ(Display(), QString::fromUtf8(c.displayAfter));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tavrin- V1.1"));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeySequenceTest,
    ::testing::Values(
        // The shortcut runs on the press, keyUp once more on the release.
        KeyCase{"F1StartsWithTheCueTwice", 0, false, Qt::Key_F1, Qt::NoModifier, {"start.wav", "start.wav"}, true, "60"},
        KeyCase{"F1ResumesAPausedCountdownFromTheShownValue", 5, true, Qt::Key_F1, Qt::NoModifier,
                {"start.wav", "start.wav"}, true, "55"},
        KeyCase{"F2StopsARunningCountdown", 5, false, Qt::Key_F2, Qt::NoModifier, {}, false, "55"},
        KeyCase{"F2WhenLoadedChangesNothing", 0, false, Qt::Key_F2, Qt::NoModifier, {}, false, "60"},
        KeyCase{"F3ResetsARunningCountdownAndLeavesItStopped", 5, false, Qt::Key_F3, Qt::NoModifier, {}, false, "60"},
        KeyCase{"F3ResetsAPausedCountdown", 5, true, Qt::Key_F3, Qt::NoModifier, {}, false, "60"},
        // No shortcut matches with a modifier held: only the release acts.
        KeyCase{"CtrlF1StartsOnceOnRelease", 0, false, Qt::Key_F1, Qt::ControlModifier, {"start.wav"}, true, "60"},
        KeyCase{"ShiftF2PausesOnRelease", 5, false, Qt::Key_F2, Qt::ShiftModifier, {}, false, "55"},
        KeyCase{"AltF3ResetsOnRelease", 5, false, Qt::Key_F3, Qt::AltModifier, {}, false, "60"},
        KeyCase{"OtherKeysDoNothing", 5, false, Qt::Key_Space, Qt::NoModifier, {}, true, "55"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MainWindowTest, HeldF1StartsOnceOnTheFinalRelease)
{
    MainWindow& w = OpenActive();
    QTest::simulateEvent(&w, true, Qt::Key_F1, Qt::NoModifier, {}, false);
    for (int i = 0; i < 5; ++i) {
        QTest::simulateEvent(&w, false, Qt::Key_F1, Qt::NoModifier, {}, true);
        QTest::simulateEvent(&w, true, Qt::Key_F1, Qt::NoModifier, {}, true);
    }
    EXPECT_EQ(cues.played, Cues{"start.wav"}) << "only the first press runs the shortcut";
    QTest::simulateEvent(&w, false, Qt::Key_F1, Qt::NoModifier, {}, false);
    EXPECT_EQ(cues.played, (Cues{"start.wav", "start.wav"}));
    EXPECT_TRUE(Running());
}

TEST_F(MainWindowTest, F10PutsTheContactLineIntoTheCaptionOnly)
{
    MainWindow& w = OpenActive();
    QTest::keyClick(&w, Qt::Key_F10);

    EXPECT_NE(w.windowTitle(), QStringLiteral("Tavrin- V1.1"));
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("Tavrin")));
    EXPECT_FALSE(w.windowTitle().contains(QStringLiteral("http")));
    EXPECT_TRUE(cues.played.empty());
    EXPECT_FALSE(Running());
    EXPECT_EQ(Display(), QStringLiteral("60"));
}

TEST_F(MainWindowTest, KeyUpTestsAreIndependentVirtualKeyCodes)
{
    MainWindow& w = Open();
    w.keyUp(112);
    EXPECT_TRUE(Running());
    w.keyUp(113);
    EXPECT_FALSE(Running());
    w.keyUp(0x70 + 100); // not a key it knows
    EXPECT_EQ(cues.played, Cues{"start.wav"});
}

// ---- Double-click -----------------------------------------------------------------------

struct DblClickCase {
    const char* name;
    std::vector<std::string> ini;
    int ticksRunning;    // ticks after Start before the double-click (-1: never started)
    bool pause;          // Pause before the double-click
    Cues cues;
    bool runningAfter;
    const char* displayAfter;
};

void PrintTo(const DblClickCase& c, std::ostream* os)
{
    *os << c.name;
}

class DoubleClickTest : public MainWindowTest, public ::testing::WithParamInterface<DblClickCase> {};

TEST_P(DoubleClickTest, OnTheVisibleDisplay)
{
    const DblClickCase& c = GetParam();
    WriteIni(c.ini);
    MainWindow& w = Open();
    if (c.ticksRunning >= 0) {
        w.start();
        Ticks(w, c.ticksRunning);
        if (c.pause)
            w.pause();
    }
    cues.played.clear();

    DoubleClick(Parts(w).textDisplay->isVisible() ? static_cast<QWidget*>(Parts(w).textDisplay) : Parts(w).ledDisplay);

    EXPECT_EQ(cues.played, c.cues);
    EXPECT_EQ(Running(), c.runningAfter);
    EXPECT_EQ(Display(), QString::fromUtf8(c.displayAfter));
    EXPECT_EQ(Parts(w).ledDisplay->Caption(), Display());
}

INSTANTIATE_TEST_SUITE_P(
    States, DoubleClickTest,
    ::testing::Values(
        DblClickCase{"LoadedStartsWithoutCue", {"time=300"}, -1, false, {}, true, "05:00"},
        DblClickCase{"RunningPausesWithoutCue", {"time=300"}, 263, false, {}, false, "00:37"},
        DblClickCase{"PausedResumesWithoutCue", {"time=300"}, 263, true, {}, true, "00:37"},
        DblClickCase{"EndedRestartsFromTheConfiguredTimeWithCue", {"time=61"}, 61, false, {"start.wav"}, true, "01:01"},
        DblClickCase{"EndedSecondsFormRestarts", {"time=3"}, 3, false, {"start.wav"}, true, "3"},
        // Nothing to count: the cue plays, the reload shows 0 and the countdown stays stopped.
        DblClickCase{"ZeroConfiguredCountsAsEnded", {"time=0"}, -1, false, {"start.wav"}, false, "0"},
        DblClickCase{"LedRunningPauses", {"showled=1", "time=20"}, 4, false, {}, false, "16"},
        DblClickCase{"LedEndedRestarts", {"showled=1", "time=2"}, 2, false, {"start.wav"}, true, "2"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MainWindowTest, OnlyALeftDoubleClickStartsPausesOrRestarts)
{
    struct Case {
        const char* name;
        Qt::MouseButton button;
        bool led;
        bool ended;
        bool acts;
    } const cases[] = {
        {"left on the text", Qt::LeftButton, false, false, true},
        {"middle on the text", Qt::MiddleButton, false, false, false},
        {"right on the text", Qt::RightButton, false, false, false},
        {"left on the LED", Qt::LeftButton, true, false, true},
        {"middle on the LED", Qt::MiddleButton, true, false, false},
        {"right on the LED", Qt::RightButton, true, false, false},
        {"middle on an ended countdown", Qt::MiddleButton, false, true, false},
        {"right on an ended LED countdown", Qt::RightButton, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni({c.led ? "showled=1" : "showled=0", "time=3"});
        MainWindow& w = Open();
        if (c.ended) {
            w.start();
            Ticks(w, 3);
        }
        cues.played.clear();
        const QString before = Display();

        QWidget* display = c.led ? static_cast<QWidget*>(Parts(w).ledDisplay) : Parts(w).textDisplay;
        QTest::mouseDClick(display, c.button);
        QTest::mouseRelease(display, c.button);

        EXPECT_EQ(Running(), c.acts);
        const Cues played = c.acts && c.ended ? Cues{"start.wav"} : Cues{};
        EXPECT_EQ(cues.played, played);
        if (!c.acts) {
            EXPECT_EQ(Display(), before);
        }
    }
}

TEST_F(MainWindowTest, PausedAndResumedCountdownStaysInStep)
{
    WriteIni({"time=15", "oneover=5"});
    MainWindow& w = Open();
    w.start();
    Ticks(w, 4);
    DoubleClick(Parts(w).textDisplay);
    DoubleClick(Parts(w).textDisplay);
    Ticks(w, 6);
    EXPECT_EQ(Display(), QStringLiteral("5"));
    EXPECT_EQ(Parts(w).countdown.RemainingSeconds(), 5);
    EXPECT_EQ(cues.played, (Cues{"start.wav", "warn.wav"}));
}

// ---- The tick ---------------------------------------------------------------------------

TEST_F(MainWindowTest, ReminderColourComesAtOneOverAndResetRestoresTheCountingColour)
{
    WriteIni({"time=12", "oneover=10", "showled=0"});
    MainWindow& w = Open();
    w.start();

    w.tick();
    EXPECT_EQ(Display(), QStringLiteral("11"));
    EXPECT_EQ(w.textColor(), Lime);

    w.tick();
    EXPECT_EQ(Display(), QStringLiteral("10"));
    EXPECT_EQ(cues.played, (Cues{"start.wav", "warn.wav"}));
    EXPECT_EQ(w.textColor(), Red);
    EXPECT_EQ(Parts(w).ledDisplay->SegOnColor(), Red);
    EXPECT_TRUE(Running());

    QTest::keyClick(&w, Qt::Key_F3);
    EXPECT_EQ(Display(), QStringLiteral("12"));
    EXPECT_EQ(w.textColor(), Lime);
    EXPECT_EQ(Parts(w).ledDisplay->SegOnColor(), Lime);
    EXPECT_FALSE(Running());
}

TEST_F(MainWindowTest, CountdownEndsWithTheEndCueAndStops)
{
    WriteIni({"time=61", "oneover=10"});
    MainWindow& w = Open();
    w.start();
    w.tick();
    EXPECT_EQ(Display(), QStringLiteral("01:00"));
    w.tick();
    EXPECT_EQ(Display(), QStringLiteral("00:59"));
    Ticks(w, 59);
    EXPECT_EQ(Display(), QStringLiteral("00:00"));
    EXPECT_EQ(Parts(w).ledDisplay->Caption(), QStringLiteral("00:00"));
    EXPECT_EQ(cues.played, (Cues{"start.wav", "warn.wav", "end.wav"}));
    EXPECT_FALSE(Running());
}

TEST_F(MainWindowTest, ReminderAtZeroFollowsTheEndCue)
{
    WriteIni({"time=2", "oneover=0"});
    MainWindow& w = Open();
    w.start();
    Ticks(w, 2);
    EXPECT_EQ(cues.played, (Cues{"start.wav", "end.wav", "warn.wav"}));
    EXPECT_EQ(w.textColor(), Red);
    EXPECT_FALSE(Running());
}

TEST_F(MainWindowTest, StartOnAnEndedCountdownShowsTheConfiguredTimeAndCountsItWhole)
{
    struct Case {
        const char* time;
        std::vector<QString> shown; // at Start, then after each tick
    };
    const Case cases[] = {
        {"time=2", {"2", "1", "0"}},
        {"time=61", {"01:01", "01:00", "00:59"}},
    };
    for (const auto& [name, start] : std::initializer_list<std::pair<const char*, std::function<void(MainWindow&)>>>{
             {"menu", [](MainWindow& w) { Parts(w).startAction->trigger(); }},
             {"F1", [](MainWindow& w) { QTest::keyClick(&w, Qt::Key_F1); }}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.time);
            WriteIni({c.time});
            MainWindow& w = OpenActive();
            w.start();
            while (Running())
                w.tick();
            ASSERT_TRUE(tavrin::IsEndValue(Display().toStdString()));
            cues.played.clear();

            start(w);
            EXPECT_EQ(Display(), c.shown[0]);
            EXPECT_EQ(Parts(w).ledDisplay->Caption(), c.shown[0]);
            EXPECT_TRUE(Running());
            // The menu plays the cue once; F1 once on the press and once more on the release.
            const Cues played = std::string(name) == "F1" ? Cues{"start.wav", "start.wav"} : Cues{"start.wav"};
            EXPECT_EQ(cues.played, played);
            for (std::size_t i = 1; i < c.shown.size(); ++i) {
                w.tick();
                EXPECT_EQ(Display(), c.shown[i]) << "tick " << i;
            }
            form.reset();
        }
    }
}

TEST_F(MainWindowTest, StartAfterTheEndCountsTheWholeLengthAgain)
{
    WriteIni({"time=3"});
    MainWindow& w = Open();
    w.start();
    Ticks(w, 3);
    ASSERT_EQ(Display(), QStringLiteral("0"));

    w.start();
    Ticks(w, 2);
    EXPECT_EQ(Display(), QStringLiteral("1"));
    EXPECT_TRUE(Running());
    w.tick();
    EXPECT_EQ(Display(), QStringLiteral("0"));
    EXPECT_FALSE(Running());
    EXPECT_EQ(cues.played, (Cues{"start.wav", "end.wav", "start.wav", "end.wav"}));
}

TEST_F(MainWindowTest, StartWithNothingToCountShowsTheValueAndStaysStopped)
{
    for (const char* time : {"time=0", "time=-5", "time=-61"}) {
        SCOPED_TRACE(time);
        WriteIni({time});
        MainWindow& w = Open();
        const QString loaded = Display();
        Parts(w).startAction->trigger();
        EXPECT_FALSE(Running());
        EXPECT_EQ(Display(), loaded);
        EXPECT_EQ(cues.played, Cues{"start.wav"});
        cues.played.clear();
    }
    EXPECT_TRUE(messages.empty());
}

// The time error of a tick (here a reminder colour that does not convert) reaches the box, with the
// timer stopped before the box opens.
TEST_F(MainWindowTest, InvalidReminderColourFailsTheReminderTick)
{
    WriteIni({"time=12", "oneover=11", "labelfontonecolor=rosso"});
    MainWindow& w = Open();
    w.start();
    w.tick();

    EXPECT_EQ(cues.played, (Cues{"start.wav", "warn.wav"}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Tavrin"));
    EXPECT_EQ(messages[0].text, QStringLiteral("设置时间错误。"));
    EXPECT_EQ(messages[0].icon, QMessageBox::NoIcon);
    EXPECT_FALSE(messages[0].timerEnabled) << "ticks would pile up boxes under the open one";
    EXPECT_FALSE(Running());
    EXPECT_EQ(Display(), QStringLiteral("11"));
    EXPECT_EQ(w.textColor(), Lime);
}

TEST_F(MainWindowTest, FailedReloadOfAnEndedCountdownIsReportedOnceAndStopsTheTimer)
{
    const std::pair<const char*, std::function<void(MainWindow&)>> ways[] = {
        {"Start", [](MainWindow& w) { Parts(w).startAction->trigger(); }},
        // However the timer came to run, a tick that finds the end value reloads too; emitted as
        // the timer delivers it, so the error report catches the failure.
        {"tick", [](MainWindow& w) {
             Parts(w).tickTimer->SetEnabled(true);
             emit Parts(w).tickTimer->timeout();
         }},
    };
    for (const auto& [name, reload] : ways) {
        SCOPED_TRACE(name);
        messages.clear();
        WriteIni({"time=2"});
        MainWindow& w = Open();
        w.start();
        Ticks(w, 2);
        Parts(w).countdown.SetTextColor("verde");
        reload(w);

        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("'verde' is not a valid integer value."));
        EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
        EXPECT_FALSE(Running());
    }
}

TEST_F(MainWindowTest, ReportedFailureStopsTheCommandAtItsFailingStep)
{
    WriteIni({"time=20"});
    MainWindow& w = OpenActive();
    w.start();
    Ticks(w, 3);
    Parts(w).countdown.SetTextColor("abc");

    QTest::keyClick(&w, Qt::Key_F3);

    ASSERT_EQ(messages.size(), 2u) << "once for the shortcut, once for the release";
    EXPECT_EQ(messages[0].caption, QStringLiteral("Tavrin"));
    EXPECT_EQ(messages[0].text, QStringLiteral("'abc' is not a valid integer value."));
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Display(), QStringLiteral("20")) << "the reload got as far as the display";
}

// ---- The menu ---------------------------------------------------------------------------

TEST_F(MainWindowTest, MenuHoldsTheNineItemsInOrder)
{
    MainWindow& w = Open();
    const QList<QAction*> items = Parts(w).contextMenu->actions();
    const std::vector<QAction*> expected{Parts(w).startAction, Parts(w).pauseAction, Parts(w).resetAction, Parts(w).editTimeAction, Parts(w).editFontAction, Parts(w).borderlessAction, Parts(w).transparentAction, Parts(w).menuSeparator, Parts(w).quitAction};
    ASSERT_EQ(items.size(), qsizetype(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(items[qsizetype(i)], expected[i]) << i;

    const QStringList captions{"开始倒时", "暂停倒时", "复位计时", "设置时间", "设置字体", "无边框", "窗口透明", "", "退出"};
    for (qsizetype i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->text(), captions[i]) << i;
    EXPECT_TRUE(Parts(w).menuSeparator->isSeparator());
    EXPECT_EQ(Parts(w).startAction->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(Parts(w).pauseAction->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(Parts(w).resetAction->shortcut(), QKeySequence(Qt::Key_F3));
    for (QAction* a : {Parts(w).editTimeAction, Parts(w).editFontAction, Parts(w).borderlessAction, Parts(w).transparentAction, Parts(w).quitAction})
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
    EXPECT_TRUE(Parts(w).borderlessAction->isCheckable() && !Parts(w).borderlessAction->isChecked());
    EXPECT_TRUE(Parts(w).transparentAction->isCheckable() && !Parts(w).transparentAction->isChecked());
}

TEST_F(MainWindowTest, FontItemIsShownInTextModeOnly)
{
    for (const bool led : {false, true}) {
        WriteIni({led ? "showled=1" : "showled=0"});
        MainWindow& w = Open();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), w.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(led ? static_cast<QWidget*>(Parts(w).ledDisplay) : Parts(w).textDisplay, &event);
        ASSERT_TRUE(Parts(w).contextMenu->isVisible()) << "led " << led;
        EXPECT_EQ(Parts(w).editFontAction->isVisible(), !led) << "led " << led;
        Parts(w).contextMenu->close();
        form.reset();
    }
}

TEST_F(MainWindowTest, MenuCommandsRunTheirHandlers)
{
    WriteIni({"time=30"});
    MainWindow& w = Open();
    Parts(w).startAction->trigger();
    EXPECT_TRUE(Running());
    Ticks(w, 2);
    Parts(w).pauseAction->trigger();
    EXPECT_FALSE(Running());
    Parts(w).resetAction->trigger();
    EXPECT_EQ(Display(), QStringLiteral("30"));
    EXPECT_EQ(cues.played, Cues{"start.wav"});
}

TEST_F(MainWindowTest, ExitClosesTheWindowAndSavesTheAppearance)
{
    MainWindow& w = Open();
    Parts(w).quitAction->trigger();
    EXPECT_FALSE(w.isVisible());
    const std::string ini = IniBytes();
    EXPECT_NE(ini.find("formwidth=473\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("backcolor=clBlack\r\n"), std::string::npos) << ini;
}

TEST_F(MainWindowTest, ALengthGivenForTheRunCountsAtOnceAndEveryRestartReturnsToIt)
{
    WriteIni({"time=60", "oneover=10"});
    const std::string before = IniBytes();
    form = std::make_unique<MainWindow>(IniPath(), cues);
    form->countGivenLength({3, 1});
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    MainWindow& w = *form;
    EXPECT_EQ(Display(), QStringLiteral("3"));
    EXPECT_TRUE(Running()) << "started as by 开始倒时";
    Ticks(w, 3);
    EXPECT_EQ(Display(), QStringLiteral("0"));
    EXPECT_EQ(cues.played, (Cues{"start.wav", "warn.wav", "end.wav"})) << "the given reminder at 1";
    EXPECT_FALSE(Running());

    w.reset();
    EXPECT_EQ(Display(), QStringLiteral("3")) << "复位计时";
    w.start();
    Ticks(w, 3);
    w.start(); // F1 on an ended countdown
    EXPECT_EQ(Display(), QStringLiteral("3"));
    EXPECT_TRUE(Running());
    Ticks(w, 3);
    w.toggleRunning(); // a double-click on an ended countdown
    EXPECT_EQ(Display(), QStringLiteral("3"));

    w.close();
    EXPECT_NE(IniBytes().find("time=60\r\n"), std::string::npos) << "the given length is never stored";
    EXPECT_EQ(IniBytes().substr(0, before.size()), before);
}
