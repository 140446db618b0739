// The main window's start-up, appearance and close: what it reads from set.ini and writes back.
#include "test_main_window_fixture.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {

const QColor Lime(0, 255, 0);
const QColor Black(0, 0, 0);
const QColor Navy(0, 0, 128);

// "宋体" as the file holds it (GBK).
const std::string SimSunGbk = "\xCB\xCE\xCC\xE5";

} // namespace

TEST_F(MainWindowTest, FirstRunWithoutFileShowsTheDesignedWindow)
{
    MainWindow& w = open();

    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tavrin- V1.1"));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.frameGeometry().size(), QSize(473, 149));
    EXPECT_EQ(parts(w).textDisplay->geometry(), w.rect());
    EXPECT_EQ(parts(w).ledDisplay->geometry(), w.rect());

    EXPECT_TRUE(parts(w).textDisplay->isVisible());
    EXPECT_FALSE(parts(w).ledDisplay->isVisible());
    EXPECT_EQ(w.displayText(), QStringLiteral("60"));
    EXPECT_EQ(parts(w).ledDisplay->caption(), QStringLiteral("60"));

    const QFont font = parts(w).textDisplay->font();
    EXPECT_EQ(font.pointSize(), 60);
    EXPECT_EQ(font.family(), QStringLiteral("宋体"));
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(w.textColor(), Lime);
    EXPECT_EQ(w.windowColor(), Black);
    EXPECT_EQ(parts(w).ledDisplay->segOnColor(), Lime);
    EXPECT_EQ(parts(w).ledDisplay->segOffColor(), Black);
    EXPECT_EQ(parts(w).ledDisplay->backColor(), Black);

    EXPECT_FALSE(parts(w).tickTimer->enabled());
    EXPECT_EQ(parts(w).tickTimer->interval(), 1000);
    EXPECT_TRUE(cues.played.empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(std::filesystem::exists(iniPath())) << "nothing is written before the close";
}

TEST_F(MainWindowTest, CloseOnFirstRunWritesTheSevenAppearanceKeys)
{
    open().close();

    EXPECT_EQ(iniBytes(), "[set]\r\n"
                          "formwidth=473\r\n"
                          "formheight=149\r\n"
                          "labelfontsize=60\r\n"
                          "labelfontname=" + SimSunGbk + "\r\n"
                          "labelfontcolor=clLime\r\n"
                          "labelfontonecolor=clred\r\n"
                          "backcolor=clBlack\r\n");
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, AppearanceRoundTripsThroughTheFile)
{
    // The colour texts are written back as read, the background as the name of its value.
    writeIni({"showled=0", "time=300", "oneover=30", "formwidth=0x258", "formheight=$C8", "labelfontsize=40",
              "labelfontname=DejaVu Sans", "labelfontcolor=$0000FFFF", "labelfontonecolor=CLAQUA",
              "backcolor=$00000080"});
    MainWindow& w = open();

    EXPECT_EQ(w.frameGeometry().size(), QSize(600, 200));
    EXPECT_EQ(parts(w).textDisplay->font().pointSize(), 40);
    EXPECT_EQ(parts(w).textDisplay->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(w.textColor(), QColor(255, 255, 0));
    EXPECT_EQ(w.windowColor(), QColor(128, 0, 0));
    EXPECT_EQ(w.displayText(), QStringLiteral("05:00"));
    w.close();

    EXPECT_EQ(iniBytes(), "[set]\r\n"
                          "showled=0\r\n"
                          "time=300\r\n"
                          "oneover=30\r\n"
                          "formwidth=600\r\n"
                          "formheight=200\r\n"
                          "labelfontsize=40\r\n"
                          "labelfontname=DejaVu Sans\r\n"
                          "labelfontcolor=$0000FFFF\r\n"
                          "labelfontonecolor=CLAQUA\r\n"
                          "backcolor=clMaroon\r\n");
}

TEST_F(MainWindowTest, BackgroundIsSavedAsTheColourTextOfTheValueRead)
{
    // System colours and high bytes are kept as read, not as the colour they happen to draw in.
    struct Case {
        const char* stored;
        const char* saved;
    } const cases[] = {
        {"clWindow", "clWindow"},   {"clBtnFace", "clBtnFace"},   {"clDefault", "clDefault"},
        {"clNone", "clNone"},       {"clInfoBk", "clInfoBk"},     {"clwindow", "clWindow"},
        {"$FF000019", "$FF000019"}, {"$05FF8000", "$05FF8000"},   {"$02000080", "$02000080"},
        {"$00000080", "clMaroon"},  {"16711680", "clBlue"},       {"$00123456", "$00123456"},
        {"0xFF00000F", "clBtnFace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        writeIni({std::string("backcolor=") + c.stored});
        open().close();
        const std::string ini = iniBytes();
        EXPECT_NE(ini.find(std::string("\nbackcolor=") + c.saved + "\r\n"), std::string::npos) << ini;
        // And the next start reads back what was saved.
        open().close();
        EXPECT_EQ(iniBytes(), ini);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, ReopeningKeepsTheSizeTheUserGaveIt)
{
    MainWindow& first = open();
    first.resize(520, 180);
    first.move(10, 20);
    const QSize outer = first.frameGeometry().size();
    first.close();

    // The outer size, frame included, comes back unchanged however often the program runs.
    for (int run = 0; run < 3; ++run) {
        MainWindow& w = open();
        EXPECT_EQ(w.frameGeometry().size(), outer) << "run " << run;
        EXPECT_EQ(w.size(), QSize(520, 180)) << "run " << run;
        EXPECT_EQ(w.pos().x(), 290) << "the position is not kept";
        w.close();
    }
}

// A window stretched past the screen is saved at the size it had; the next start brings it back
// within the screen.
TEST_F(MainWindowTest, AStretchedWindowIsSavedAsItWasAndHeldAtTheNextStart)
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    MainWindow& first = open();
    first.resize(screen.width() * 3, 180);
    const int stretched = first.frameGeometry().width();
    first.close();
    EXPECT_NE(iniBytes().find("formwidth=" + std::to_string(stretched) + "\r\n"), std::string::npos) << iniBytes();

    MainWindow& again = open();
    EXPECT_LE(again.frameGeometry().width(), screen.width());
    again.close();
}

TEST_F(MainWindowTest, ShowLedStartsWithTheLedDisplayOnTheSharedBackground)
{
    writeIni({"showled=1", "time=45", "backcolor=clNavy", "labelfontcolor=clYellow"});
    MainWindow& w = open();

    EXPECT_TRUE(parts(w).ledDisplay->isVisible());
    EXPECT_FALSE(parts(w).textDisplay->isVisible());
    EXPECT_EQ(parts(w).ledDisplay->caption(), QStringLiteral("45"));
    EXPECT_EQ(w.displayText(), QStringLiteral("45"));
    EXPECT_EQ(parts(w).ledDisplay->segOnColor(), QColor(255, 255, 0));
    EXPECT_EQ(parts(w).ledDisplay->segOffColor(), Navy);
    EXPECT_EQ(parts(w).ledDisplay->backColor(), Navy);
    EXPECT_EQ(w.windowColor(), Navy);
}

TEST_F(MainWindowTest, InvalidCountingColourIsReportedAtCreationAndAgainAtTheFirstShowing)
{
    writeIni({"time=61", "formwidth=500", "labelfontsize=30", "labelfontcolor=lime", "labelfontonecolor=clBlue",
              "backcolor=clNavy"});
    MainWindow& w = open();

    const QString report = QStringLiteral("'lime' is not a valid integer value.");
    ASSERT_EQ(messages.size(), 2u);
    for (const auto& m : messages) {
        EXPECT_EQ(m.caption, QStringLiteral("Tavrin"));
        EXPECT_EQ(m.text, report);
        EXPECT_EQ(m.icon, QMessageBox::Critical);
    }
    // Reading the settings stopped at the colour: what came before it holds, what came after keeps the design.
    EXPECT_EQ(w.frameGeometry().width(), 500);
    EXPECT_EQ(parts(w).textDisplay->font().pointSize(), 30);
    EXPECT_EQ(parts(w).countdown.textColor(), "lime");
    EXPECT_EQ(parts(w).countdown.reminderColor(), "");
    EXPECT_EQ(parts(w).ledDisplay->backColor(), Black);
    // loadCountdown failed at its colours, after the display was loaded.
    EXPECT_EQ(w.displayText(), QStringLiteral("01:01"));
    EXPECT_TRUE(parts(w).textDisplay->isVisible());
    EXPECT_FALSE(parts(w).tickTimer->enabled());
}

TEST_F(MainWindowTest, InvalidBackgroundIsReportedOnceAndTheCountdownLoads)
{
    writeIni({"backcolor=navy"});
    MainWindow& w = open();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("'navy' is not a valid integer value."));
    EXPECT_EQ(parts(w).countdown.reminderColor(), "clred");
    EXPECT_EQ(w.displayText(), QStringLiteral("60"));
    EXPECT_EQ(w.textColor(), Lime);
}

TEST_F(MainWindowTest, RefusedWriteAtCloseIsReportedAndTheWindowStillCloses)
{
    MainWindow& w = open();
    // A folder in the file's place refuses every write, also for root.
    std::filesystem::create_directory(iniPath());
    w.close();

    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Tavrin"));
    EXPECT_EQ(messages[0].text, QString::fromStdString("Unable to write to " + iniPath().string() + "."));
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
}

// A quit request (a signal, a logout) that arrives while the close's refused write is reported,
// or once the close is over, only ends the program: no second attempt, no second box.
TEST_F(MainWindowTest, QuitRequestsDuringAndAfterTheCloseDoNotWriteAgain)
{
    MainWindow& w = open();
    std::filesystem::create_directory(iniPath()); // refuses every write, also for root
    setMessageSink([this](const QString& caption, const QString& text, QMessageBox::Icon icon) {
        messages.push_back({caption, text, icon, false});
        if (messages.size() == 1)
            form->closeOnRequest(); // while the box is up
    });
    w.close();
    ASSERT_FALSE(w.isVisible());
    for (int request = 0; request < 3; ++request)
        w.closeOnRequest();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromStdString("Unable to write to " + iniPath().string() + "."));
}

TEST_F(MainWindowTest, LoadCountdownIsRunOnTheFirstShowingOnly)
{
    writeIni({"time=30"});
    MainWindow& w = open();
    w.tick();
    ASSERT_EQ(w.displayText(), QStringLiteral("29"));

    w.hide();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.displayText(), QStringLiteral("29"));
}
