// The main window's commands as a user drives them: keys, menu, double-click, and the tick they start.
#include "test_main_window_fixture.h"

#include <QKeyEvent>
#include <QMenu>

namespace {

// The counting and reminder colours a window starts with when the file names none, clLime and
// clred, as the colour checks below expect them.
const QColor Lime(0, 255, 0);
const QColor Red(255, 0, 0);

// Sends the event to the given display itself, not to the window, since the displays are what a
// user hits. Left button only; the test of the other buttons sends its own events.
void doubleClick(QWidget* display)
{
    QTest::mouseDClick(display, Qt::LeftButton);
    // Qt 6.4 leaves the button recorded as held after mouseDClick.
    QTest::mouseRelease(display, Qt::LeftButton);
}

// Calls the tick handler directly instead of waiting for the one-second timer, so a countdown of
// 263 steps passes without real time. It does not check the timer: a caller that cares asks
// running() afterwards.
void ticks(MainWindow& w, int n)
{
    for (int i = 0; i < n; ++i)
        w.tick();
}

} // namespace

// ---- Keys -------------------------------------------------------------------------------

struct KeyCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters and digits.
    const char* name;
    int startTicks;              // ticks run after a first Start, before the key (0: not started)
    bool pausedBefore;           // Pause after those ticks
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Set-up cues are cleared before the key is sent, so a start.wav here comes from the key
    // alone. Two entries mean that both the press and the release acted.
    Cues cuesFromKey;            // cues the key itself played
    bool runningAfter;
    const char* displayAfter;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter in
// listings and failures; without it the struct would appear as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeySequenceTest : public MainWindowTest, public ::testing::WithParamInterface<KeyCase> {};

// Brings the countdown to the state the case asks for, sends one full key stroke, then checks
// cues, timer, display and caption together, so that a key with an unexpected side effect fails
// too.
TEST_P(KeySequenceTest, OnePressAndRelease)
{
    const KeyCase& c = GetParam();
    writeIni({"time=60"});
    // The shortcuts need the active window, hence openActive() here and not open().
    MainWindow& w = openActive();
    // Pausing is nested here because it only makes sense after a Start; with startTicks at 0,
    // pausedBefore is ignored.
    if (c.startTicks > 0) {
        w.start();
        ticks(w, c.startTicks);
        if (c.pausedBefore)
            w.pause();
    }
    // Drops the start.wav of the set-up's own Start, which would otherwise be counted as the
    // key's.
    cues.played.clear();

    // One call sends the press and the release, so both paths to a command, shortcut and keyUp,
    // get their turn.
    QTest::keyClick(&w, c.key, c.modifiers);

    EXPECT_EQ(cues.played, c.cuesFromKey);
    EXPECT_EQ(running(), c.runningAfter);
    EXPECT_EQ(display(), QString::fromUtf8(c.displayAfter));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tavrin- V1.1"));
}

// Running a command twice must do no harm: the second Start neither reloads nor skips a second,
// and only its cue shows that it ran. With time=60, five ticks leave 55, which F1 resumes from and
// F2 keeps, while F3 goes back to 60.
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

// A held key arrives as one real press, then pairs of release and press marked as auto-repeat,
// then one real release. The marked events must be ignored on both paths; otherwise the five pairs
// here would add further start cues.
TEST_F(MainWindowTest, HeldF1StartsOnceOnTheFinalRelease)
{
    MainWindow& w = openActive();
    QTest::simulateEvent(&w, true, Qt::Key_F1, Qt::NoModifier, {}, false);
    for (int i = 0; i < 5; ++i) {
        QTest::simulateEvent(&w, false, Qt::Key_F1, Qt::NoModifier, {}, true);
        QTest::simulateEvent(&w, true, Qt::Key_F1, Qt::NoModifier, {}, true);
    }
    EXPECT_EQ(cues.played, Cues{"start.wav"}) << "only the first press runs the shortcut";
    // The last argument is false: this release is a real one, so keyUp acts on it and plays the
    // second cue.
    QTest::simulateEvent(&w, false, Qt::Key_F1, Qt::NoModifier, {}, false);
    EXPECT_EQ(cues.played, (Cues{"start.wav", "start.wav"}));
    EXPECT_TRUE(running());
}

// The caption is tested for what it must and must not contain, not for its full text, so its
// wording can change without breaking the test. The countdown has to stay untouched.
TEST_F(MainWindowTest, F10PutsTheContactLineIntoTheCaptionOnly)
{
    MainWindow& w = openActive();
    QTest::keyClick(&w, Qt::Key_F10);

    EXPECT_NE(w.windowTitle(), QStringLiteral("Tavrin- V1.1"));
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("Tavrin")));
    EXPECT_FALSE(w.windowTitle().contains(QStringLiteral("http")));
    EXPECT_TRUE(cues.played.empty());
    EXPECT_FALSE(running());
    EXPECT_EQ(display(), QStringLiteral("60"));
}

// Calls keyUp with plain numbers, without a key event or a shortcut, so each code acts once: 112
// (0x70) starts as F1 does and 113 stops as F2 does. The single start.wav at the end shows that
// the unknown code 212 started nothing.
TEST_F(MainWindowTest, KeyUpTestsAreIndependentVirtualKeyCodes)
{
    MainWindow& w = open();
    w.keyUp(112);
    EXPECT_TRUE(running());
    w.keyUp(113);
    EXPECT_FALSE(running());
    w.keyUp(0x70 + 100); // not a key it knows
    EXPECT_EQ(cues.played, Cues{"start.wav"});
}

// ---- Double-click -----------------------------------------------------------------------

struct DblClickCase {
    const char* name;
    // Whole lines for the settings file; the showled line among them decides which display
    // receives the double-click.
    std::vector<std::string> ini;
    // Zero differs from -1: the countdown is then started but not yet ticked. A count equal to the
    // configured time runs it to its end, where the timer stops by itself.
    int ticksRunning;    // ticks after Start before the double-click (-1: never started)
    bool pause;          // Pause before the double-click
    Cues cues;
    bool runningAfter;
    const char* displayAfter;
};

// Same purpose as the overload for KeyCase: readable parameters in the test output.
void PrintTo(const DblClickCase& c, std::ostream* os)
{
    *os << c.name;
}

class DoubleClickTest : public MainWindowTest, public ::testing::WithParamInterface<DblClickCase> {};

// A double-click has three meanings, depending on the state: pause when running, resume or start
// when stopped with time left, restart from the configured time when ended. Only the restart plays
// a cue.
TEST_P(DoubleClickTest, OnTheVisibleDisplay)
{
    const DblClickCase& c = GetParam();
    writeIni(c.ini);
    MainWindow& w = open();
    if (c.ticksRunning >= 0) {
        w.start();
        ticks(w, c.ticksRunning);
        if (c.pause)
            w.pause();
    }
    cues.played.clear();

    // The two displays are of different types, so one branch is cast to QWidget* to give the
    // conditional expression a common type.
    doubleClick(parts(w).textDisplay->isVisible() ? static_cast<QWidget*>(parts(w).textDisplay) : parts(w).ledDisplay);

    EXPECT_EQ(cues.played, c.cues);
    EXPECT_EQ(running(), c.runningAfter);
    EXPECT_EQ(display(), QString::fromUtf8(c.displayAfter));
    // Both displays carry the same text whichever is visible, so this holds in text mode as well
    // as in LED mode.
    EXPECT_EQ(parts(w).ledDisplay->caption(), display());
}

// The form of the text follows the configured length: 61 seconds shows as 01:01, while 3 shows as
// plain 3, and a restart has to bring back the same form. In the paused and resumed cases, 300
// less 263 ticks leaves 37 seconds, shown as 00:37.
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

// The other buttons are tried on both displays and also after the end, because a restart is a
// separate path from start and pause and has to ignore them as well.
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
        writeIni({c.led ? "showled=1" : "showled=0", "time=3"});
        MainWindow& w = open();
        // Three ticks use up time=3, so the click finds the end value and a stopped timer.
        if (c.ended) {
            w.start();
            ticks(w, 3);
        }
        cues.played.clear();
        // Taken after the optional run to the end, so for an ended case the unchanged value is 0
        // and not 3.
        const QString before = display();

        QWidget* clicked = c.led ? static_cast<QWidget*>(parts(w).ledDisplay) : parts(w).textDisplay;
        QTest::mouseDClick(clicked, c.button);
        QTest::mouseRelease(clicked, c.button);

        // The countdown is stopped before the click in each case, either freshly loaded or ended,
        // so a running timer afterwards means that the click acted.
        EXPECT_EQ(running(), c.acts);
        // A cue belongs only to a restart from the end; a double-click on a loaded countdown
        // starts it silently.
        const Cues played = c.acts && c.ended ? Cues{"start.wav"} : Cues{};
        EXPECT_EQ(cues.played, played);
        if (!c.acts) {
            EXPECT_EQ(display(), before);
        }
    }
}

// The shown value and the internal count must not drift apart over a pause. From 15, four ticks
// give 11, the two double-clicks pause and resume without using a second, and six more ticks reach
// 5, where the reminder is due.
TEST_F(MainWindowTest, PausedAndResumedCountdownStaysInStep)
{
    writeIni({"time=15", "oneover=5"});
    MainWindow& w = open();
    w.start();
    ticks(w, 4);
    doubleClick(parts(w).textDisplay);
    doubleClick(parts(w).textDisplay);
    ticks(w, 6);
    EXPECT_EQ(display(), QStringLiteral("5"));
    EXPECT_EQ(parts(w).countdown.remainingSeconds(), 5);
    EXPECT_EQ(cues.played, (Cues{"start.wav", "warn.wav"}));
}

// ---- The tick ---------------------------------------------------------------------------

TEST_F(MainWindowTest, ReminderColourComesAtOneOverAndResetRestoresTheCountingColour)
{
    // With time=12 and oneover=10 the first tick gives 11, still above the reminder, and the
    // second gives exactly 10, so the two steps pin the boundary.
    writeIni({"time=12", "oneover=10", "showled=0"});
    MainWindow& w = open();
    w.start();

    w.tick();
    EXPECT_EQ(display(), QStringLiteral("11"));
    EXPECT_EQ(w.textColor(), Lime);

    w.tick();
    EXPECT_EQ(display(), QStringLiteral("10"));
    EXPECT_EQ(cues.played, (Cues{"start.wav", "warn.wav"}));
    EXPECT_EQ(w.textColor(), Red);
    EXPECT_EQ(parts(w).ledDisplay->segOnColor(), Red);
    EXPECT_TRUE(running());

    // The reminder colour must not outlive a reset: the reload puts the counting colour back on
    // both displays as well as the time.
    QTest::keyClick(&w, Qt::Key_F3);
    EXPECT_EQ(display(), QStringLiteral("12"));
    EXPECT_EQ(w.textColor(), Lime);
    EXPECT_EQ(parts(w).ledDisplay->segOnColor(), Lime);
    EXPECT_FALSE(running());
}

// The minute form chosen for 61 seconds is kept below one minute: 01:00 is followed by 00:59, not
// by 59. Two single ticks and 59 more make 61, which lands on 00:00; the reminder at 10 plays once
// on the way.
TEST_F(MainWindowTest, CountdownEndsWithTheEndCueAndStops)
{
    writeIni({"time=61", "oneover=10"});
    MainWindow& w = open();
    w.start();
    w.tick();
    EXPECT_EQ(display(), QStringLiteral("01:00"));
    w.tick();
    EXPECT_EQ(display(), QStringLiteral("00:59"));
    ticks(w, 59);
    EXPECT_EQ(display(), QStringLiteral("00:00"));
    EXPECT_EQ(parts(w).ledDisplay->caption(), QStringLiteral("00:00"));
    EXPECT_EQ(cues.played, (Cues{"start.wav", "warn.wav", "end.wav"}));
    EXPECT_FALSE(running());
}

// With oneover=0 the reminder and the end fall on the same tick. The end is handled first, yet the
// reminder still plays its cue and sets its colour, and the timer stays stopped.
TEST_F(MainWindowTest, ReminderAtZeroFollowsTheEndCue)
{
    writeIni({"time=2", "oneover=0"});
    MainWindow& w = open();
    w.start();
    ticks(w, 2);
    EXPECT_EQ(cues.played, (Cues{"start.wav", "end.wav", "warn.wav"}));
    EXPECT_EQ(w.textColor(), Red);
    EXPECT_FALSE(running());
}

// Start on an ended countdown must show the full time at once, not after the first tick: time=2
// gives 2, 1, 0. Both ways to start are crossed with both text forms, since the end value is
// written as 0 in one and 00:00 in the other.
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
             {"menu", [](MainWindow& w) { parts(w).startAction->trigger(); }},
             {"F1", [](MainWindow& w) { QTest::keyClick(&w, Qt::Key_F1); }}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.time);
            writeIni({c.time});
            // The F1 way needs the active window; the menu way would not.
            MainWindow& w = openActive();
            w.start();
            // Ticks until the countdown stops itself, so the loop fits any configured length
            // without a count of its own.
            while (running())
                w.tick();
            // Guards the premise: if the countdown had stopped anywhere but at its end value, the
            // Start below would be a resume and prove nothing about restarting.
            ASSERT_TRUE(tavrin::isEndValue(display().toStdString()));
            cues.played.clear();

            start(w);
            EXPECT_EQ(display(), c.shown[0]);
            EXPECT_EQ(parts(w).ledDisplay->caption(), c.shown[0]);
            EXPECT_TRUE(running());
            // The menu plays the cue once; F1 once on the press and once more on the release.
            const Cues played = std::string(name) == "F1" ? Cues{"start.wav", "start.wav"} : Cues{"start.wav"};
            EXPECT_EQ(cues.played, played);
            for (std::size_t i = 1; i < c.shown.size(); ++i) {
                w.tick();
                EXPECT_EQ(display(), c.shown[i]) << "tick " << i;
            }
            // Destroys the window before the next round, so w must not be used past this point.
            form.reset();
        }
    }
}

// Stops one tick short on the second run: after two ticks of three the display must read 1 with
// the timer still on. A restart that lost a second would already be at 0 here.
TEST_F(MainWindowTest, StartAfterTheEndCountsTheWholeLengthAgain)
{
    writeIni({"time=3"});
    MainWindow& w = open();
    w.start();
    ticks(w, 3);
    ASSERT_EQ(display(), QStringLiteral("0"));

    w.start();
    ticks(w, 2);
    EXPECT_EQ(display(), QStringLiteral("1"));
    EXPECT_TRUE(running());
    w.tick();
    EXPECT_EQ(display(), QStringLiteral("0"));
    EXPECT_FALSE(running());
    EXPECT_EQ(cues.played, (Cues{"start.wav", "end.wav", "start.wav", "end.wav"}));
}

// Zero and negative lengths have nothing to count, so Start plays its cue but must not leave the
// timer running, and it raises no message either.
TEST_F(MainWindowTest, StartWithNothingToCountShowsTheValueAndStaysStopped)
{
    for (const char* time : {"time=0", "time=-5", "time=-61"}) {
        SCOPED_TRACE(time);
        writeIni({time});
        MainWindow& w = open();
        // Compared with itself after Start, so the test does not depend on how a negative time is
        // written.
        const QString loaded = display();
        parts(w).startAction->trigger();
        EXPECT_FALSE(running());
        EXPECT_EQ(display(), loaded);
        EXPECT_EQ(cues.played, Cues{"start.wav"});
        // The cue record belongs to the fixture and outlives the window, so it is emptied for the
        // next length.
        cues.played.clear();
    }
    EXPECT_TRUE(messages.empty());
}

// The time error of a tick (here a reminder colour that does not convert) reaches the box, with the
// timer stopped before the box opens.
TEST_F(MainWindowTest, InvalidReminderColourFailsTheReminderTick)
{
    // The first tick goes from 12 to 11 and makes the reminder due at once. The bad colour text is
    // converted only then: opening and starting raise no message, as the single one counted below
    // shows.
    writeIni({"time=12", "oneover=11", "labelfontonecolor=rosso"});
    MainWindow& w = open();
    w.start();
    w.tick();

    EXPECT_EQ(cues.played, (Cues{"start.wav", "warn.wav"}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Tavrin"));
    // The tick reports its own text without an icon, not the conversion error with the critical
    // icon that a failed reload gives.
    EXPECT_EQ(messages[0].text, QStringLiteral("设置时间错误。"));
    EXPECT_EQ(messages[0].icon, QMessageBox::NoIcon);
    EXPECT_FALSE(messages[0].timerEnabled) << "ticks would pile up boxes under the open one";
    EXPECT_FALSE(running());
    EXPECT_EQ(display(), QStringLiteral("11"));
    // The failure comes after the new value and the cue but before the colour change, so the
    // counting colour stays.
    EXPECT_EQ(w.textColor(), Lime);
}

// Restarting an ended countdown reloads the time and the colours, so a colour that no longer
// converts makes the restart fail. The error must be reported once and must not leave the timer
// running, whichever way the reload was reached.
TEST_F(MainWindowTest, FailedReloadOfAnEndedCountdownIsReportedOnceAndStopsTheTimer)
{
    const std::pair<const char*, std::function<void(MainWindow&)>> ways[] = {
        {"Start", [](MainWindow& w) { parts(w).startAction->trigger(); }},
        // However the timer came to run, a tick that finds the end value reloads too; emitted as
        // the timer delivers it, so the error report catches the failure.
        {"tick", [](MainWindow& w) {
             parts(w).tickTimer->setEnabled(true);
             emit parts(w).tickTimer->timeout();
         }},
    };
    for (const auto& [name, reload] : ways) {
        SCOPED_TRACE(name);
        messages.clear();
        writeIni({"time=2"});
        MainWindow& w = open();
        w.start();
        ticks(w, 2);
        // Spoils the colour in memory only after the run has ended, so loading and counting
        // succeed and the reload is the first step to meet it.
        parts(w).countdown.setTextColor("verde");
        reload(w);

        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("'verde' is not a valid integer value."));
        EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
        EXPECT_FALSE(running());
    }
}

// A reset stops the timer, then reloads the display, then the colours. With the colour spoiled,
// the first two steps have taken effect, 17 going back to 20, and the error ends the command
// there.
TEST_F(MainWindowTest, ReportedFailureStopsTheCommandAtItsFailingStep)
{
    writeIni({"time=20"});
    MainWindow& w = openActive();
    w.start();
    ticks(w, 3);
    parts(w).countdown.setTextColor("abc");

    QTest::keyClick(&w, Qt::Key_F3);

    // The first failure does not keep the key's release from running the reset again, so the same
    // error is reported twice.
    ASSERT_EQ(messages.size(), 2u) << "once for the shortcut, once for the release";
    EXPECT_EQ(messages[0].caption, QStringLiteral("Tavrin"));
    EXPECT_EQ(messages[0].text, QStringLiteral("'abc' is not a valid integer value."));
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(running());
    EXPECT_EQ(display(), QStringLiteral("20")) << "the reload got as far as the display";
}

// ---- The menu ---------------------------------------------------------------------------

TEST_F(MainWindowTest, MenuHoldsTheNineItemsInOrder)
{
    // Compares the actions by pointer first, so the order is checked independently of the
    // captions.
    MainWindow& w = open();
    const QList<QAction*> items = parts(w).contextMenu->actions();
    const std::vector<QAction*> expected{parts(w).startAction, parts(w).pauseAction, parts(w).resetAction, parts(w).editTimeAction, parts(w).editFontAction, parts(w).borderlessAction, parts(w).transparentAction, parts(w).menuSeparator, parts(w).quitAction};
    // Must stop the test on a mismatch, because the loops below index both lists by the same
    // position.
    ASSERT_EQ(items.size(), qsizetype(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(items[qsizetype(i)], expected[i]) << i;

    // The empty entry stands for the separator, which has no text.
    const QStringList captions{"开始倒时", "暂停倒时", "复位计时", "设置时间", "设置字体", "无边框", "窗口透明", "", "退出"};
    for (qsizetype i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->text(), captions[i]) << i;
    EXPECT_TRUE(parts(w).menuSeparator->isSeparator());
    EXPECT_EQ(parts(w).startAction->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(parts(w).pauseAction->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(parts(w).resetAction->shortcut(), QKeySequence(Qt::Key_F3));
    for (QAction* a : {parts(w).editTimeAction, parts(w).editFontAction, parts(w).borderlessAction, parts(w).transparentAction, parts(w).quitAction})
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
    EXPECT_TRUE(parts(w).borderlessAction->isCheckable() && !parts(w).borderlessAction->isChecked());
    EXPECT_TRUE(parts(w).transparentAction->isCheckable() && !parts(w).transparentAction->isChecked());
}

// The context menu event goes to the display in view, as a right-click would, and the font item is
// judged once the menu is open. LED mode hides the item because the font applies to the text
// display.
TEST_F(MainWindowTest, FontItemIsShownInTextModeOnly)
{
    for (const bool led : {false, true}) {
        writeIni({led ? "showled=1" : "showled=0"});
        MainWindow& w = open();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), w.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(led ? static_cast<QWidget*>(parts(w).ledDisplay) : parts(w).textDisplay, &event);
        // Reached only because opening the menu does not block: sendEvent returns while the menu
        // is still up.
        ASSERT_TRUE(parts(w).contextMenu->isVisible()) << "led " << led;
        EXPECT_EQ(parts(w).editFontAction->isVisible(), !led) << "led " << led;
        // The menu is closed before its window is destroyed in the next step.
        parts(w).contextMenu->close();
        form.reset();
    }
}

TEST_F(MainWindowTest, MenuCommandsRunTheirHandlers)
{
    writeIni({"time=30"});
    MainWindow& w = open();
    parts(w).startAction->trigger();
    EXPECT_TRUE(running());
    ticks(w, 2);
    parts(w).pauseAction->trigger();
    EXPECT_FALSE(running());
    parts(w).resetAction->trigger();
    EXPECT_EQ(display(), QStringLiteral("30"));
    EXPECT_EQ(cues.played, Cues{"start.wav"});
}

// Starts without a settings file, so the values found afterwards can only have been written by the
// close that the quit action brings about.
TEST_F(MainWindowTest, ExitClosesTheWindowAndSavesTheAppearance)
{
    MainWindow& w = open();
    parts(w).quitAction->trigger();
    EXPECT_FALSE(w.isVisible());
    const std::string ini = iniBytes();
    EXPECT_NE(ini.find("formwidth=473\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("backcolor=clBlack\r\n"), std::string::npos) << ini;
}

TEST_F(MainWindowTest, ALengthGivenForTheRunCountsAtOnceAndEveryRestartReturnsToIt)
{
    writeIni({"time=60", "oneover=10"});
    const std::string before = iniBytes();
    // Built by hand instead of with open(), because the length has to be given before the first
    // showing, which loads the countdown.
    form = std::make_unique<MainWindow>(iniPath(), cues);
    // Three seconds with the reminder at 1, in place of the 60 and 10 in the file. The first
    // showing then starts the countdown by itself, so no start() is called before the ticks.
    form->countGivenLength({3, 1});
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    MainWindow& w = *form;
    EXPECT_EQ(display(), QStringLiteral("3"));
    EXPECT_TRUE(running()) << "started as by 开始倒时";
    ticks(w, 3);
    EXPECT_EQ(display(), QStringLiteral("0"));
    EXPECT_EQ(cues.played, (Cues{"start.wav", "warn.wav", "end.wav"})) << "the given reminder at 1";
    EXPECT_FALSE(running());

    // Each way back to the full length is tried in turn: a reset, Start after the end and a
    // double-click after the end. All must return to 3 and not to the 60 in the file.
    w.reset();
    EXPECT_EQ(display(), QStringLiteral("3")) << "复位计时";
    w.start();
    ticks(w, 3);
    w.start(); // F1 on an ended countdown
    EXPECT_EQ(display(), QStringLiteral("3"));
    EXPECT_TRUE(running());
    ticks(w, 3);
    w.toggleRunning(); // a double-click on an ended countdown
    EXPECT_EQ(display(), QStringLiteral("3"));

    w.close();
    EXPECT_NE(iniBytes().find("time=60\r\n"), std::string::npos) << "the given length is never stored";
    // The close adds the appearance keys after the existing lines, so the old content must survive
    // unchanged as the beginning of the new file.
    EXPECT_EQ(iniBytes().substr(0, before.size()), before);
}
