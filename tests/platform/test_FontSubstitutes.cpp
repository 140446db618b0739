// The Windows Chinese font names: which installed face each one draws in, and that Han text
// never takes a Japanese glyph variant.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include "platform/FontSubstitutes.h"

namespace {

// Checks how Windows Chinese font names map to installed faces, first by calling the lookup
// directly and then through Qt. The table tests pass a made-up list of families, so their results
// do not depend on the machine. The Installed_ tests put the substitutes in place, then ask Qt
// which family it matched or which faces its glyph runs use. Where the machine has no suitable
// font they skip, or pass over the name.
const QString kNotoSerif = QStringLiteral("Noto Serif CJK SC");
const QString kNotoSans = QStringLiteral("Noto Sans CJK SC");
const QString kWqy = QStringLiteral("WenQuanYi Micro Hei");
const QString kUKai = QStringLiteral("AR PL UKai CN");

// The faces that actually draw `text` in `font`.
QStringList facesDrawing(const QFont& font, const QString& text)
{
    // QFontInfo would name one matched family, while glyph runs show the faces used after
    // fallback. The layout has no glyph runs until a line has been created between beginLayout and
    // endLayout.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        faces << run.rawFont().familyName();
    return faces;
}

bool installed(const QString& family)
{
    return QFontDatabase::hasFamily(family);
}

// ---- The table, against a chosen list of installed families --------------------------------

struct TableCase {
    const char* row;
    QString name;
    // Takes the place of the machine's font list in the lookup.
    QStringList installed;
    // The whole answer, nearest face first; empty means that the name gets no substitute.
    QStringList expected;
};

TEST(FontSubstituteTable, ChoosesTheNearestInstalledSimplifiedChineseFace)
{
    // The DejaVu and Japanese families are there to be passed over: no expected list contains
    // them.
    const QStringList notoBoth = {QStringLiteral("DejaVu Sans"), kNotoSans, kNotoSerif,
                                  QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Serif CJK JP")};
    // The answer keeps every suitable face that is installed, so a serif name still ends in a sans
    // face when only that exists. Matching ignores case but returns the table's own spelling: a
    // list holding "noto serif cjk sc" gives "Noto Serif CJK SC".
    const TableCase cases[] = {
        {"song to serif", QStringLiteral("宋体"), notoBoth, {kNotoSerif, kNotoSans}},
        {"simsun to serif", QStringLiteral("SimSun"), notoBoth, {kNotoSerif, kNotoSans}},
        {"nsimsun to serif", QStringLiteral("新宋体"), notoBoth, {kNotoSerif, kNotoSans}},
        {"fangsong to serif", QStringLiteral("FangSong"), notoBoth, {kNotoSerif, kNotoSans}},
        {"fangsong gb2312", QStringLiteral("仿宋_GB2312"), notoBoth, {kNotoSerif, kNotoSans}},
        {"hei to sans", QStringLiteral("黑体"), notoBoth, {kNotoSans, kNotoSerif}},
        {"yahei to sans", QStringLiteral("Microsoft YaHei"), notoBoth, {kNotoSans, kNotoSerif}},
        {"kai without a kai face to serif", QStringLiteral("楷体"), notoBoth, {kNotoSerif, kNotoSans}},
        {"kai face first", QStringLiteral("KaiTi"), notoBoth + QStringList{kUKai}, {kUKai, kNotoSerif, kNotoSans}},
        {"hei to wenquanyi", QStringLiteral("SimHei"), {kWqy}, {kWqy}},
        {"song with no serif to sans", QStringLiteral("宋体"), {kWqy}, {kWqy}},
        {"names in any case", QStringLiteral("simsun"), {kNotoSerif.toLower()}, {kNotoSerif}},
        {"japanese faces only: none", QStringLiteral("宋体"),
         {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Serif CJK JP")}, {}},
        {"nothing installed", QStringLiteral("黑体"), {}, {}},
        {"another name", QStringLiteral("Arial Narrow"), notoBoth, {}},
        {"a real family is left alone", kNotoSans, notoBoth, {}},
    };
    for (const TableCase& c : cases)
        EXPECT_EQ(chineseFontSubstitutes(c.name, c.installed), c.expected) << c.row;
}

TEST(FontSubstituteTable, KnowsTheCommonWindowsNames)
{
    // Only membership is checked, so further names may be added to the list without changing this
    // test.
    const QStringList names = windowsChineseFontNames();
    for (const char* name : {"宋体", "SimSun", "黑体", "SimHei", "微软雅黑", "Microsoft YaHei", "楷体", "KaiTi",
                             "仿宋", "FangSong", "新宋体", "NSimSun"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
}

// ---- Installed, against the fonts of this machine -------------------------------------------

struct Installed_ : ::testing::Test {
    // Qt keeps font substitutions for the whole process, so one call serves every test of the
    // suite.
    static void SetUpTestSuite() { installFontSubstitutes(); }
};

// Requested name and the family it should draw in, when that family is installed here.
struct MachineCase {
    QString name;
    QStringList preferred; // the first installed one is expected
};

TEST_F(Installed_, WindowsNamesDrawInTheNearestInstalledFace)
{
    // No sans face is listed for the serif names, so on a machine with only kNotoSans those rows
    // are passed over, not checked.
    const QStringList serif = {kNotoSerif};
    const QStringList sans = {kNotoSans, kWqy};
    const MachineCase cases[] = {
        {QStringLiteral("宋体"), serif},    {QStringLiteral("SimSun"), serif},
        {QStringLiteral("新宋体"), serif},  {QStringLiteral("NSimSun"), serif},
        {QStringLiteral("仿宋"), serif},    {QStringLiteral("FangSong"), serif},
        {QStringLiteral("黑体"), sans},     {QStringLiteral("SimHei"), sans},
        {QStringLiteral("微软雅黑"), sans}, {QStringLiteral("Microsoft YaHei"), sans},
        {QStringLiteral("楷体"), {kUKai, kNotoSerif}},
        {QStringLiteral("KaiTi"), {kUKai, kNotoSerif}},
    };
    // Counts the rows that had a face to compare with. At zero the test reports a skip instead of
    // a pass that proved nothing.
    int checked = 0;
    for (const MachineCase& c : cases) {
        QString expected;
        for (const QString& f : c.preferred)
            if (installed(f)) {
                expected = f;
                break;
            }
        if (expected.isEmpty())
            continue;
        ++checked;
        const QFont font(c.name);
        // QFontInfo gives the family Qt matched, while QFont gives the one requested. Substitution
        // must change only the first.
        EXPECT_EQ(QFontInfo(font).family(), expected) << c.name.toStdString();
        EXPECT_EQ(font.family(), c.name) << "the font keeps the name it was given";
    }
    if (checked == 0)
        GTEST_SKIP() << "no Simplified Chinese font is installed (scripts/install-deps installs one)";
}

TEST_F(Installed_, EveryNameDrawsInItsFirstSubstitute)
{
    for (const QString& name : windowsChineseFontNames()) {
        const QStringList subs = chineseFontSubstitutes(name);
        if (subs.isEmpty())
            continue;
        // Ties the lookup to Qt: the first face it returns must be the one Qt really resolves the
        // name to.
        EXPECT_EQ(QFontInfo(QFont(name)).family(), subs.first()) << name.toStdString();
    }
}

TEST_F(Installed_, InstallingTwiceChangesNothing)
{
    // SetUpTestSuite has already installed once, so the call below is the second. An entry
    // repeated or reordered in either list would show as a difference.
    const QStringList subs = QFont::substitutes(QStringLiteral("宋体"));
    const QFont app = QApplication::font();
    installFontSubstitutes();
    EXPECT_EQ(QFont::substitutes(QStringLiteral("宋体")), subs);
    EXPECT_EQ(QApplication::font().families(), app.families());
}

TEST_F(Installed_, HanTextNeverTakesAJapaneseFace)
{
    if (chineseFontSubstitutes(QStringLiteral("黑体")).isEmpty())
        GTEST_SKIP() << "no Simplified Chinese font is installed";
    const QString text = QStringLiteral("设置时间 字体设置 开始倒时 退出");
    QFont song(QStringLiteral("宋体"));
    QFont menu = QApplication::font();
    // Covers a font asked for by its Windows name and the application's default font.
    for (const QFont& font : {song, menu}) {
        const QStringList faces = facesDrawing(font, text);
        // An empty list would let the loop below pass without checking a face.
        ASSERT_FALSE(faces.isEmpty());
        for (const QString& face : faces) {
            EXPECT_FALSE(face.endsWith(QLatin1String(" JP"))) << font.families().join(',').toStdString() << ": "
                                                              << face.toStdString();
            // Catches the other regional variants too: "Noto Sans CJK TC" does not end in JP but
            // fails here, while a face without CJK in its name, such as kWqy, passes.
            EXPECT_FALSE(face.contains(QLatin1String("CJK")) && !face.endsWith(QLatin1String(" SC")))
                << face.toStdString();
        }
    }
}

TEST_F(Installed_, TheDefaultFontKeepsItsLatinFace)
{
    const QString latin = QStringLiteral("Tavrin 0123456789");
    const QStringList faces = facesDrawing(QApplication::font(), latin);
    // A single run means that no letter, digit or space fell back to another face. That face must
    // also be the first family, so any Chinese families have to come after it.
    ASSERT_EQ(faces.size(), 1);
    EXPECT_EQ(faces.first(), QApplication::font().families().first());
}

} // namespace
