// Absurd set.ini files through the real main window: it opens fast, draws, counts, closes and saves.
#include "test_main_window_fixture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace {

struct Case {
    std::string name;
    std::vector<std::string> lines;
    // Left empty where any sane value will do.
    QString display;           // shown after the first load
    QString message;           // part of the first message the start-up shows, if any
    QSize outer;               // the window's outer size
    int pointSize = 0;         // the font size drawn
    bool messageAgain = false; // the bad text is saved as read, so the next start shows it again
};

const QString NotAnInteger = QStringLiteral("' is not a valid integer value");

// One per absurd value: the window clamps or falls back, or shows the message its failure names.
std::vector<Case> cases()
{
    std::vector<Case> cases = {
        {"width and height 0", {"formwidth=0", "formheight=0"}, "60", {}, {}, 60},
        {"width and height negative", {"formwidth=-300", "formheight=-2147483648"}, "60", {}, {}, 60},
        {"width and height 99999999", {"formwidth=99999999", "formheight=99999999"}, "60", {}, {}, 60},
        {"width and height hexadecimal", {"formwidth=0x1D9", "formheight=$95"}, "60", {}, QSize(473, 149), 60},
        {"width and height hexadecimal of all ones", {"formwidth=$FFFFFFFF", "formheight=0x80000000"}, "60", {}, {}, 60},
        {"font size 0", {"labelfontsize=0"}, "60", {}, QSize(473, 149), 0},
        {"font size negative", {"labelfontsize=-20"}, "60", {}, QSize(473, 149), 0},
        {"font size 100000", {"labelfontsize=100000"}, "60", {}, QSize(473, 149), 0},
        {"font name of 3000 characters", {"labelfontname=" + std::string(3000, 'F')}, "60", {}, {}, 60},
        {"font name of bytes that are no text", {"labelfontname=\x80\xFF\xFE\x01\x7F"}, "60", {}, {}, 60},
        {"time 0", {"time=0"}, "0", {}, {}, 60},
        {"time -5", {"time=-5"}, "-5", {}, {}, 60},
        {"time 5999", {"time=5999"}, "99:59", {}, {}, 60},
        {"time 6000", {"time=6000"}, "100:00", {}, {}, 60},
        {"time 2147483647", {"time=2147483647"}, "35791394:07", {}, {}, 60},
        {"time -2147483648", {"time=-2147483648"}, {}, {}, {}, 60},
        {"time with blanks", {"time= 60 "}, "60", {}, {}, 60},
        {"time 0x3C", {"time=0x3C"}, "60", {}, {}, 60},
        {"time abc", {"time=abc"}, "60", {}, {}, 60},
        {"time empty", {"time="}, "60", {}, {}, 60},
        {"oneover above time", {"time=30", "oneover=45"}, "30", {}, {}, 60},
        {"oneover negative", {"time=30", "oneover=-1"}, "30", {}, {}, 60},
        {"showled 2", {"showled=2"}, "60", {}, {}, 60},
        {"showled yes", {"showled=yes"}, "60", {}, {}, 60},
        {"showled empty", {"showled="}, "60", {}, {}, 60},
    };
    for (const char* key : {"labelfontcolor", "labelfontonecolor", "backcolor"}) {
        for (const char* value : {"$FFFFFFFF", "clNone", "clDefault", "clBtnFace", "clInfoBk"})
            cases.push_back({std::string(key) + " " + value, {std::string(key) + "=" + value}, "60", {}, {}, 60});
    }
    // Converted at creation (and the counting colour again at the first load) ...
    cases.push_back({"labelfontcolor garbage", {"labelfontcolor=garbage"}, {}, "'garbage" + NotAnInteger, {}, 60, true});
    cases.push_back({"backcolor garbage", {"backcolor=garbage"}, "60", "'garbage" + NotAnInteger, {}, 60});
    // ... the reminder colour only at the reminder, which the ticks below reach.
    cases.push_back({"labelfontonecolor garbage", {"labelfontonecolor=garbage", "time=12"}, "12", {}, {}, 60});
    return cases;
}

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

QSize screenSize()
{
    return QGuiApplication::primaryScreen()->availableGeometry().size();
}

} // namespace

class AbsurdSettingsTest : public MainWindowTest, public ::testing::WithParamInterface<Case> {};

TEST_P(AbsurdSettingsTest, OpensDrawsCountsClosesAndSaves)
{
    const Case& c = GetParam();
    writeIni(c.lines);

    MainWindow& w = open();

    // The window fits the screen and keeps a usable minimum.
    const QSize outer = w.outerSize();
    EXPECT_GE(outer.width(), 40);
    EXPECT_GE(outer.height(), 20);
    EXPECT_LE(outer.width(), std::max(473, screenSize().width()));
    EXPECT_LE(outer.height(), std::max(149, screenSize().height()));
    if (c.outer.isValid()) {
        EXPECT_EQ(outer, c.outer);
    }
    const int pointSize = parts(w).textDisplay->font().pointSize();
    EXPECT_GE(pointSize, 1);
    EXPECT_LE(pointSize, 1000);
    if (c.pointSize) {
        EXPECT_EQ(pointSize, c.pointSize);
    }

    if (!c.display.isEmpty()) {
        EXPECT_EQ(w.displayText(), c.display);
    }
    if (c.message.isEmpty()) {
        EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    } else {
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages.front().text.contains(c.message)) << messages.front().text.toStdString();
    }

    // Draws: both displays paint into a pixmap of the window's size.
    const QPixmap shot = w.grab();
    EXPECT_EQ(shot.size(), w.size());
    parts(w).ledDisplay->setVisible(!parts(w).ledDisplay->isVisible());
    w.grab();
    parts(w).ledDisplay->setVisible(!parts(w).ledDisplay->isVisible());

    // Counts: start and a few ticks, called directly.
    messages.clear();
    w.start();
    for (int i = 0; i < 5; ++i) {
        w.tick();
        w.grab();
    }
    EXPECT_LE(messages.size(), 1u) << "a failing tick stops the timer, so it reports once";

    // Closes and saves: the appearance keys are written again and read back as written.
    messages.clear();
    w.close();
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    const std::string saved = iniBytes();
    for (const char* key : {"formwidth=", "formheight=", "labelfontsize=", "labelfontname=", "labelfontcolor="})
        EXPECT_NE(saved.find(key), std::string::npos) << key << " not saved";

    // The saved file opens the same window again.
    form.reset();
    messages.clear();
    MainWindow& again = open();
    EXPECT_EQ(again.outerSize(), outer);
    EXPECT_EQ(parts(again).textDisplay->font().pointSize(), pointSize);
    EXPECT_EQ(messages.empty(), !c.messageAgain);
    again.close();
}

INSTANTIATE_TEST_SUITE_P(Table, AbsurdSettingsTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             std::string name = p.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });
