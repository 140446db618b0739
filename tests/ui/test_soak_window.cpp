// Long runs through the real main window, ticks called directly: a whole 99:59 countdown and
// many full countdowns restarted by double-click. Display, LED, remainingSeconds and cues stay
// in step, and memory stays flat.
#include "test_main_window_fixture.h"

#include <QCoreApplication>
#include <fstream>

#include "core/Countdown.h"

namespace {

// Resident memory of this process in KiB.
long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

const QColor Lime(0, 255, 0);
const QColor Red(255, 0, 0);

} // namespace

class SoakTest : public MainWindowTest {
protected:
    // Ticks until the timer stops, checking every tick against the countdown's state.
    int tickToTheEnd()
    {
        int ticks = 0;
        while (parts(*form).tickTimer->enabled() && ticks < 10'000) {
            form->tick();
            ++ticks;
            const tavrin::Countdown& s = parts(*form).countdown;
            EXPECT_EQ(display().toStdString(), tavrin::formatDisplay(s.remainingSeconds(), s.minutesMode()));
            EXPECT_EQ(parts(*form).ledDisplay->caption(), display());
            EXPECT_EQ(form->textColor(), s.remainingSeconds() <= s.reminderSeconds() ? Red : Lime)
                << "at " << s.remainingSeconds();
            if (ticks % 200 == 0) {
                QCoreApplication::processEvents(); // let both displays paint now and then
                form->grab();
            }
        }
        return ticks;
    }
};

TEST_F(SoakTest, AWhole9959CountdownThroughTheWindow)
{
    writeIni({"time=5999", "oneover=10"});
    openActive();
    ASSERT_EQ(display(), QStringLiteral("99:59"));
    form->start();
    EXPECT_EQ(tickToTheEnd(), 5999);
    EXPECT_EQ(display(), QStringLiteral("00:00"));
    EXPECT_EQ(parts(*form).countdown.remainingSeconds(), 0);
    EXPECT_EQ(cues.played, (Cues{"start.wav", "warn.wav", "end.wav"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(SoakTest, ManyFullCountdownsKeepMemoryFlat)
{
    writeIni({"time=75", "oneover=10", "showled=1"});
    openActive();
    long warmedUp = 0;
    for (int round = 0; round < 120; ++round) {
        // Start, then from the second round on the double-click on the end value restarts.
        round == 0 ? form->start() : form->toggleRunning();
        ASSERT_EQ(display(), QStringLiteral("01:15")) << "round " << round;
        ASSERT_EQ(tickToTheEnd(), 75) << "round " << round;
        ASSERT_EQ(display(), QStringLiteral("00:00"));
        ASSERT_EQ(cues.played, (Cues{"start.wav", "warn.wav", "end.wav"})) << "round " << round;
        cues.played.clear();
        if (round == 10)
            warmedUp = residentKiB();
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_LT(residentKiB() - warmedUp, 2048) << "resident memory grew over 110 countdowns";
}
