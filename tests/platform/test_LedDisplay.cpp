// The LED display: its dots, their size and placement, crispness, repaints and events.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "platform/LedDisplay.h"

namespace {

// Renders the display into images and reads pixels at the places the widget itself reports through
// dotRect, so the checks follow its layout without fixed coordinates. Lit dots, unlit dots and
// background get three different colours, which lets one pixel tell them apart. The tests of
// repainting and input also show the widget, wait until it is exposed and then watch it through an
// event filter or signal spies.
const QColor kOn(0, 255, 0);
const QColor kOff(40, 40, 40);
const QColor kBack(0, 0, 200);

struct Led : ::testing::Test {
    LedDisplay led;
    void SetUp() override
    {
        led.setSegOnColor(kOn);
        led.setSegOffColor(kOff);
        led.setBackColor(kBack);
        led.resize(400, 90);
    }
    QImage render(qreal dpr = 1.0)
    {
        // The image has size times dpr pixels, but once its ratio is set the widget still draws in
        // logical coordinates.
        QImage image(led.size() * dpr, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        // Magenta is none of the three display colours, so a spot the widget leaves unpainted
        // fails the colour checks.
        image.fill(Qt::magenta);
        led.render(&image);
        return image;
    }
    // Colour at the centre of a dot (logical coordinates, also on a high-density image).
    static QColor at(const QImage& image, QPointF logical)
    {
        const qreal dpr = image.devicePixelRatio();
        // pixelColor counts device pixels, so the logical point is scaled first: (10.5, 4) at
        // ratio 2 reads pixel (21, 8).
        return image.pixelColor(int(logical.x() * dpr), int(logical.y() * dpr));
    }
    QColor dotColor(const QImage& image, int index, int col, int row)
    {
        const QRect r = led.dotRect(index, col, row);
        // QRectF keeps the half pixel that QRect::center would drop: a dot 3 wide at 6 has its
        // centre at 7.5, which is pixel 15 of 12 to 17 at ratio 2.
        return at(image, QRectF(r).center());
    }
    // The 35 dots of one character as bits, lit = 1, row-major from the top left.
    quint64 pattern(const QImage& image, int index)
    {
        quint64 bits = 0;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                const QColor c = dotColor(image, index, col, row);
                EXPECT_TRUE(c == kOn || c == kOff) << "dot " << col << "," << row << " of " << index;
                // Each dot pushes the earlier ones up, so dot (col, row) ends in bit 34 - (row * 5
                // + col). A dot of neither colour fails above and is recorded as unlit.
                bits = bits << 1 | (c == kOn ? 1 : 0);
            }
        return bits;
    }
};

TEST_F(Led, MinusLightsExactlyItsMiddleRow)
{
    led.setCaption("-");
    const QImage image = render();
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(dotColor(image, 0, col, row), row == 3 ? kOn : kOff) << col << "," << row;
}

TEST_F(Led, ColonIsTwoDotsInTheMiddleColumn)
{
    led.setCaption(":");
    const quint64 colon = pattern(render(), 0);
    EXPECT_EQ(__builtin_popcountll(colon), 2);
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
            if (col != 2) {
                // Undoes the packing of pattern: column 3 of row 1 is dot 8, found in bit 26.
                EXPECT_FALSE(colon >> (34 - (row * 5 + col)) & 1) << col << "," << row;
            }
}

TEST_F(Led, EveryDigitHasItsOwnGlyphAndOtherCharactersAreBlankCells)
{
    led.setCaption("0123456789x:-");
    // Thirteen characters span 77 dot columns, which is 770 pixels at the pitch of 10 this height
    // gives. The fixture's width of 400 would shrink the dots.
    led.resize(800, 90);
    const QImage image = render();
    std::set<quint64> seen;
    for (int i = 0; i < 10; ++i) {
        const quint64 p = pattern(image, i);
        EXPECT_NE(p, 0u) << "digit " << i;
        // insert reports false when the set already holds the same 35 bits, which means two digits
        // share a glyph.
        EXPECT_TRUE(seen.insert(p).second) << "digit " << i << " looks like another";
        // Rows are not mirrored or flipped: the 7 has its full bar at the top.
        if (i == 7) {
            // Shifting out the six lower rows of 5 bits leaves the top row alone.
            EXPECT_EQ(p >> 30, 0b11111u);
        }
    }
    EXPECT_EQ(pattern(image, 10), 0u) << "x is a blank cell of unlit dots";
    EXPECT_NE(pattern(image, 11), 0u);
}

TEST_F(Led, OneDotGapBetweenCharactersAndBackgroundBetweenDots)
{
    led.setCaption("88");
    const QImage image = render();
    const QRect last = led.dotRect(0, 4, 0);
    const QRect next = led.dotRect(1, 0, 0);
    // The distance from one dot to the next, space included. Two pitches from the last column to
    // the next character leave exactly one column empty.
    const int pitch = led.dotRect(0, 1, 0).left() - led.dotRect(0, 0, 0).left();
    EXPECT_EQ(next.left() - last.left(), 2 * pitch);
    // Midway through the gap column, and between two dots of a row.
    EXPECT_EQ(at(image, QPointF((last.right() + next.left()) / 2.0, last.center().y())), kBack);
    const QRect before = led.dotRect(0, 3, 0);
    // right() is the last pixel inside the dot, so the middle of the space lies half a pixel
    // further on: with right 38 and left 40 the point is 39.5, in the single free pixel 39.
    EXPECT_EQ(at(image, QPointF((before.right() + last.left()) / 2.0 + 0.5, last.center().y())), kBack);
}

TEST_F(Led, DotsFollowTheHeightAndStayCentred)
{
    led.setCaption("04:59");
    int previous = 0;
    for (int height : {27, 45, 90, 149, 300}) {
        // Wide enough for the height to set the dot size throughout: at 300 high the pitch is 33,
        // and 29 columns take 957 pixels.
        led.resize(1200, height);
        const QRect first = led.dotRect(0, 0, 0);
        const QRect last = led.dotRect(4, 4, 6);
        const int pitch = led.dotRect(0, 1, 0).left() - first.left();
        EXPECT_GT(pitch, previous) << height;
        EXPECT_LE(7 * pitch, height) << height;
        // The pitch is a ninth of the height rounded down, which loses at most 8 pixels: 149 gives
        // 16, and 9 * 16 = 144 is not below 141.
        EXPECT_GE(9 * pitch, height - 8) << "dots should use the height: " << height;
        previous = pitch;
        // Centred: equal margins, to a pixel.
        EXPECT_NEAR(first.left(), led.width() - 1 - last.right(), 1) << height;
        EXPECT_NEAR(first.top(), led.height() - 1 - last.bottom(), 1) << height;
    }
}

TEST_F(Led, TheWholeCaptionFitsATallNarrowDisplay)
{
    // The dots follow the height until the width runs out; then the width sets their size.
    struct Case {
        QSize size;
        const char* caption;
        bool heightRules;
    } const cases[] = {
        {{471, 124}, "05:00", true}, {{471, 375}, "05:00", false}, {{1600, 400}, "05:00", true},
        {{100, 400}, "60", false},   {{471, 124}, "100:00", false}, {{60, 300}, "99:59", false},
        {{40, 40}, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2x%3").arg(c.caption).arg(c.size.width()).arg(c.size.height()).toStdString());
        led.resize(c.size);
        led.setCaption(QString::fromLatin1(c.caption));
        const int last = int(std::strlen(c.caption)) - 1;
        const QRect first = led.dotRect(0, 0, 0);
        const QRect end = led.dotRect(last, 4, 6);
        EXPECT_TRUE(led.rect().contains(first)) << first.x() << "," << first.y();
        EXPECT_TRUE(led.rect().contains(end)) << end.right() << "," << end.bottom();
        EXPECT_NEAR(first.left(), led.width() - 1 - end.right(), 1) << "centred";
        const int pitch = led.dotRect(0, 1, 0).left() - first.left();
        // A pitch of a ninth of the height means the height decided. At 471 by 124 that is 13,
        // expected for "05:00", while the longer "100:00" must get a smaller one.
        EXPECT_EQ(pitch == c.size.height() / 9, c.heightRules) << "pitch " << pitch;
    }
}

TEST_F(Led, AlignmentMovesTheDots)
{
    led.setCaption("1");
    led.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(led.dotRect(0, 0, 0).left(), 0);
    led.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // dotRect places unlit dots too, so column 4 marks the right end of the character whatever its
    // glyph lights. right() is inclusive, hence width - 1.
    EXPECT_EQ(led.dotRect(0, 4, 0).right(), led.width() - 1);
}

TEST_F(Led, CrispAtAnySizeAndAtDevicePixelRatioTwo)
{
    led.setCaption("8");
    for (int height : {20, 27, 90, 149}) {
        led.resize(300, height);
        for (qreal dpr : {1.0, 2.0}) {
            const QImage image = render(dpr);
            const QRect on = led.dotRect(0, 1, 0);  // lit in an 8
            const QRect off = led.dotRect(0, 0, 0); // unlit in an 8
            // Centres are pure colour, and the middle of the space beside a dot is pure background.
            EXPECT_EQ(at(image, QRectF(on).center()), kOn) << height << " @" << dpr;
            EXPECT_EQ(at(image, QRectF(off).center()), kOff) << height << " @" << dpr;
            if (on.width() < 4) {
                // Small dots are whole squares with hard edges.
                EXPECT_EQ(at(image, on.topLeft()), kOn) << height << " @" << dpr;
                // right() + 1 is where the space begins, and the extra quarter stays within its
                // first device pixel at both ratios.
                EXPECT_EQ(at(image, QPointF(on.right() + 1.25, on.bottom() + 1.25)), kBack) << height << " @" << dpr;
            }
        }
    }
}

TEST_F(Led, UnlitDotsInTheBackgroundColourAreInvisible)
{
    led.setSegOffColor(kBack);
    led.setCaption("1");
    const QImage image = render();
    EXPECT_EQ(dotColor(image, 0, 0, 0), kBack);
    // The lit dot shows that the glyph was drawn; an image of plain background would pass the
    // check above on its own.
    EXPECT_EQ(dotColor(image, 0, 2, 0), kOn);
}

// Watches a widget's paint events from outside, counting them and uniting their regions, since one
// change may be painted in several events.
class PaintCounter : public QObject {
public:
    int paints = 0;
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(e)->region();
        }
        // Lets the event go on to the widget; true would swallow it and nothing would be painted.
        return false;
    }
};

TEST_F(Led, ACaptionOfTheSameLengthRepaintsOnlyTheCellsThatChange)
{
    struct Row {
        const char* from;
        const char* to;
        std::vector<int> cells; // repainted; empty: all of it
    };
    // From "04:50" to "04:49" only characters 3 and 4 differ, so the rest must stay untouched. A
    // change of length moves the centred dots, so then the whole widget is due.
    const Row rows[] = {
        {"04:59", "04:58", {4}},
        {"04:50", "04:49", {3, 4}},
        {"10:00", "09:59", {0, 1, 3, 4}},
        {"10", "9", {}},
        {"100:00", "99:59", {}},
    };
    for (const Row& row : rows) {
        led.setCaption(row.from);
        led.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&led));
        // Lets paints still pending from showing the window finish before counting starts.
        QCoreApplication::processEvents();
        // render() sends the widget a paint event as well, so both images are taken while the
        // filter is not installed.
        const QImage before = render();
        PaintCounter counter;
        led.installEventFilter(&counter);
        led.setCaption(row.to);
        QCoreApplication::processEvents();
        led.removeEventFilter(&counter);
        const QImage after = render();

        QRegion expected = row.cells.empty() ? QRegion(led.rect()) : QRegion();
        for (int cell : row.cells)
            expected += led.cellRect(cell);
        // Equality works both ways: a missed cell fails, and so does painting more than needed.
        EXPECT_EQ(counter.painted, expected) << row.from << " -> " << row.to;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                if (before.pixel(x, y) != after.pixel(x, y)) {
                    // Checks the result apart from cellRect: a pixel that changed outside the
                    // painted region would stay stale on the screen.
                    ASSERT_TRUE(counter.painted.contains(QPoint(x, y))) << row.from << " -> " << row.to << " at " << x << "," << y;
                }
        led.hide();
    }
}

TEST_F(Led, RepaintsOnlyWhenSomethingShownChanges)
{
    struct Row {
        const char* name;
        std::function<void(LedDisplay&)> same, changed;
    };
    // The unchanged values for alignment and border are not set below, so those two rows also rely
    // on the widget's defaults being AlignCenter and None.
    const Row rows[] = {
        {"caption", [](auto& l) { l.setCaption("00"); }, [](auto& l) { l.setCaption("01"); }},
        {"on", [](auto& l) { l.setSegOnColor(kOn); }, [](auto& l) { l.setSegOnColor(Qt::red); }},
        {"off", [](auto& l) { l.setSegOffColor(kOff); }, [](auto& l) { l.setSegOffColor(Qt::gray); }},
        {"back", [](auto& l) { l.setBackColor(kBack); }, [](auto& l) { l.setBackColor(Qt::white); }},
        {"alignment", [](auto& l) { l.setAlignment(Qt::AlignCenter); },
         [](auto& l) { l.setAlignment(Qt::AlignLeft | Qt::AlignVCenter); }},
        {"border", [](auto& l) { l.setBorderOuter(LedDisplay::Border::None); },
         [](auto& l) { l.setBorderOuter(LedDisplay::Border::Flat); }},
    };
    for (const Row& row : rows) {
        // A new display for each row keeps one row's change out of the next.
        LedDisplay shown;
        shown.setSegOnColor(kOn);
        shown.setSegOffColor(kOff);
        shown.setBackColor(kBack);
        shown.setCaption("00");
        shown.resize(200, 60);
        shown.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
        QCoreApplication::processEvents();
        PaintCounter counter;
        shown.installEventFilter(&counter);

        row.same(shown);
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.paints, 0) << row.name << " set to what it was";
        row.changed(shown);
        // A paint may arrive later than one pass of the event loop, so this waits up to a second
        // for it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 1000)) << row.name << " changed";
    }
}

TEST_F(Led, RaisesDoubleClickMouseMoveAndContextMenu)
{
    QSignalSpy dbl(&led, &LedDisplay::doubleClicked);
    QSignalSpy move(&led, &LedDisplay::mouseMoved);
    QSignalSpy menu(&led, &QWidget::customContextMenuRequested);
    // Qt emits customContextMenuRequested only under this policy.
    led.setContextMenuPolicy(Qt::CustomContextMenu);
    led.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&led));

    QTest::mouseDClick(&led, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(&led, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(dbl.count(), 1);

    // Sent straight to the widget, so the result does not depend on where the real cursor is. The
    // left button is held during the move.
    QMouseEvent moved(QEvent::MouseMove, QPointF(30, 25), led.mapToGlobal(QPointF(30, 25)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&led, &moved);
    ASSERT_EQ(move.count(), 1);

    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(5, 6), led.mapToGlobal(QPoint(5, 6)));
    QCoreApplication::sendEvent(&led, &context);
    ASSERT_EQ(menu.count(), 1);
    // The position arrives in the widget's own coordinates, not the global ones also given to the
    // event.
    EXPECT_EQ(menu.at(0).at(0).toPoint(), QPoint(5, 6));
}

} // namespace
