// The gadget modes of the main window: dragging by the display, borderless and transparent.
#include "test_main_window_fixture.h"

#include "platform/ColorKeyTransparency.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWindow>
#include <functional>

namespace {

// Checks the window's gadget modes by comparing three things: what it paints, which pixels
// ColorKeyTransparency keeps, and where its geometry lies on the screen. A test opens a window,
// changes it by a toggle, a reloaded ini or mouse events, and lets settle() run before it reads
// the kept region, because that region follows the repaint. CheckMask() judges the region pixel by
// pixel against a fresh rendering, and EXPECT_MASK_FITS turns its counts into expectations. Tests
// that loop over several set-ups write the ini before open() and drop the window at the end of
// each round.
const QColor Lime(0, 255, 0);
const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);
const QColor Blue(0, 0, 255);

// Lets posted repaints (and with them the shape's update) happen.
void settle()
{
    // Handling one event can post another, as a repaint does when it leads to a new shape, so the
    // queue gets several passes and not just one.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The window as drawn, the mask left out.
QImage rendering(QWidget& w)
{
    // RGB32 pixels read back with full alpha, as QColor::rgb() gives for the opaque colours here,
    // so the two can be compared directly.
    QImage image(w.size(), QImage::Format_RGB32);
    // No test keys on magenta, so a pixel the window fails to paint counts as drawn and does not
    // pass for background.
    image.fill(Qt::magenta);
    // Without IgnoreMask the rendering could be clipped by the very shape it is meant to check.
    w.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    return image;
}

// A fitting mask leaves both error counts at zero. A blank window with an empty mask would do the
// same, which is why the drawn pixels are counted too.
struct MaskCheck {
    int keyPixelsInMask = 0;
    int drawnPixelsOutside = 0;
    int drawnPixels = 0;
};

// The pixels that see-through keeps of the window: shown, or taking the pointer.
QRegion kept(QWidget& w)
{
    return ColorKeyTransparency::of(&w).drawnPixels();
}

// Compares the kept pixels with what the window draws: kept exactly where a pixel is not the key.
MaskCheck CheckMask(QWidget& w, const QColor& key)
{
    const QImage image = rendering(w);
    // The region is painted white on black, so that each pixel's membership can be read from an
    // image of the same size as the rendering.
    QImage inside(image.size(), QImage::Format_RGB32);
    inside.fill(Qt::black);
    {
        // The scope ends the painter before the image is read below.
        QPainter painter(&inside);
        painter.setClipRegion(kept(w));
        painter.fillRect(inside.rect(), Qt::white);
    }
    MaskCheck check;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool drawn = image.pixel(x, y) != key.rgb();
            const bool masked = inside.pixel(x, y) == qRgb(255, 255, 255);
            // Each bool adds 0 or 1. With a black key, a lime pixel outside the region raises
            // drawnPixels and drawnPixelsOutside, while a black pixel inside it raises only
            // keyPixelsInMask.
            check.drawnPixels += drawn;
            check.keyPixelsInMask += !drawn && masked;
            check.drawnPixelsOutside += drawn && !masked;
        }
    }
    return check;
}

// A macro and not a function, so that a failure is reported at the line of the test that used it.
// The text is streamed without parentheses of its own, so a conditional passed as `what` needs
// them at the call.
#define EXPECT_MASK_FITS(w, key, what)                                                            \
    do {                                                                                          \
        const MaskCheck c = CheckMask(w, key);                                                    \
        EXPECT_GT(c.drawnPixels, 0) << what << ": nothing but the key is drawn";                  \
        EXPECT_EQ(c.keyPixelsInMask, 0) << what;                                                  \
        EXPECT_EQ(c.drawnPixelsOutside, 0) << what;                                               \
    } while (0)

} // namespace

class WindowModesTest : public MainWindowTest {
protected:
    MainWindow& openTransparent()
    {
        MainWindow& w = open();
        w.toggleTransparent();
        // The kept region is up to date when the caller gets the window.
        settle();
        return w;
    }

    // Drives the mouse the way the platform delivers it, through the window.
    void press(QWidget& w, QPoint global, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(w.windowHandle(), button, {}, local(w, global));
    }
    void moveTo(QWidget& w, QPoint global)
    {
        QTest::mouseMove(w.windowHandle(), local(w, global));
        // A drag moves the window, and the next call to local() needs its new position.
        settle();
    }
    void release(QWidget& w, QPoint global, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(w.windowHandle(), button, {}, local(w, global));
    }
    // Worked out anew for each event, because the window travels under the pointer. With the
    // window at x 401, global x 455 becomes 54, not the 55 it would have been at 400.
    static QPoint local(QWidget& w, QPoint global) { return global - w.geometry().topLeft(); }
};

// ---- Start ------------------------------------------------------------------------------

TEST_F(WindowModesTest, BothModesStartOff)
{
    MainWindow& w = open();
    EXPECT_FALSE(parts(w).borderlessAction->isChecked());
    EXPECT_FALSE(parts(w).transparentAction->isChecked());
    EXPECT_FALSE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(ColorKeyTransparency::of(&w).currentMethod(), ColorKeyTransparency::Method::None);
}

TEST_F(WindowModesTest, MenuItemsFlipTheirCheckMarkOnce)
{
    MainWindow& w = open();
    for (QAction* item : {parts(w).borderlessAction, parts(w).transparentAction}) {
        // Checked after a single trigger, since an item flipped both by Qt and by its handler
        // would end up where it began.
        item->trigger();
        EXPECT_TRUE(item->isChecked()) << item->text().toStdString();
        item->trigger();
        EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
    }
    EXPECT_FALSE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(ColorKeyTransparency::of(&w).currentMethod(), ColorKeyTransparency::Method::None);
}

// ---- Transparent ------------------------------------------------------------------------

TEST_F(WindowModesTest, TransparentMaskHoldsTheDigitsAndNoKeyPixel)
{
    for (const bool led : {false, true}) {
        writeIni({led ? "showled=1" : "showled=0", "time=300", "backcolor=clBlack"});
        MainWindow& w = openTransparent();
        ASSERT_TRUE(parts(w).transparentAction->isChecked());
        // No compositing manager offscreen: the window is cut down to its digits.
        EXPECT_EQ(ColorKeyTransparency::of(&w).currentMethod(), ColorKeyTransparency::Method::Shape);
        ASSERT_FALSE(kept(w).isEmpty()) << "led " << led;
        EXPECT_MASK_FITS(w, Black, (led ? "LED" : "text"));
        EXPECT_FALSE(kept(w).contains(QPoint(0, 0))) << "a corner is background";
        EXPECT_FALSE(kept(w).contains(QPoint(w.width() - 1, w.height() - 1)));

        w.toggleTransparent();
        EXPECT_FALSE(parts(w).transparentAction->isChecked());
        EXPECT_EQ(ColorKeyTransparency::of(&w).currentMethod(), ColorKeyTransparency::Method::None) << "opaque again";
        // The next round opens its own window on the other display's settings.
        form.reset();
    }
}

TEST_F(WindowModesTest, MaskFollowsWhatIsDrawn)
{
    struct Change {
        const char* name;
        std::function<void(MainWindow&)> apply;
    };
    // The changes run in this order on one window, each starting from what the last one left. The
    // first tick takes 300 to 299, the second to 298, which is the oneover value and so brings the
    // reminder colour.
    const std::vector<Change> changes{
        {"tick", [](MainWindow& w) { w.tick(); }},
        {"tick into the reminder colour", [](MainWindow& w) { w.tick(); }},
        {"resize", [](MainWindow& w) { w.resize(700, 260); }},
        {"font", [](MainWindow& w) {
             QFont font = parts(w).textDisplay->font();
             font.setPointSize(30);
             parts(w).textDisplay->setFont(font);
         }},
        {"switch to the LED display", [this](MainWindow& w) {
             // The ini must be written first: reset() reads it again, and that is how the open
             // window changes its display.
             writeIni({"showled=1", "time=300", "oneover=298"});
             w.reset();
         }},
        {"LED tick", [](MainWindow& w) { w.tick(); }},
        {"switch back to the text", [this](MainWindow& w) {
             writeIni({"showled=0", "time=45"});
             w.reset();
         }},
    };

    writeIni({"showled=0", "time=300", "oneover=298"});
    MainWindow& w = openTransparent();
    w.start();
    QRegion before = kept(w);
    for (const Change& change : changes) {
        change.apply(w);
        settle();
        EXPECT_MASK_FITS(w, Black, change.name);
        // A change without visible effect would pass the fit check on the old mask, so the region
        // must also differ from the one before this step.
        EXPECT_NE(kept(w), before) << change.name;
        before = kept(w);
    }
    EXPECT_EQ(w.textColor(), Lime) << "the reset brought the counting colour back";
}

TEST_F(WindowModesTest, KeyIsTheWindowColourAtTheClick)
{
    MainWindow& w = openTransparent();
    // A new background, as the font dialog sets it: not keyed, so the whole window shows.
    parts(w).setWindowColor(Blue);
    // The LED display has colours of its own. Left black, they would still match the key wherever
    // they are drawn.
    parts(w).ledDisplay->setBackColor(Blue);
    parts(w).ledDisplay->setSegOffColor(Blue);
    settle();
    EXPECT_EQ(kept(w), QRegion(w.rect()));

    // Off and on again: the key is taken when the mode is switched on, so only the second toggle
    // picks up the blue.
    w.toggleTransparent();
    w.toggleTransparent();
    settle();
    EXPECT_TRUE(parts(w).transparentAction->isChecked());
    EXPECT_MASK_FITS(w, Blue, "keyed on the new background");
    EXPECT_FALSE(kept(w).contains(QPoint(0, 0)));
}

TEST_F(WindowModesTest, NothingButTheKeyHidesTheWholeWindow)
{
    // Digits in the background colour: nothing is kept, not even a frame of the window.
    writeIni({"labelfontcolor=clBlack", "backcolor=clBlack"});
    MainWindow& w = openTransparent();
    // With the shape method in force, an empty region means that everything is hidden, not that
    // the mode is off.
    EXPECT_EQ(ColorKeyTransparency::of(&w).currentMethod(), ColorKeyTransparency::Method::Shape);
    EXPECT_TRUE(kept(w).isEmpty());
}

// ---- Borderless -------------------------------------------------------------------------

TEST_F(WindowModesTest, BorderlessKeepsTheCountdownAsItIs)
{
    struct Case {
        const char* name;
        int ticks;
        bool running;
        QString shown;
        QColor colour;
    };
    // The shown text is 300 seconds less the ticks: 3 leave 297, which is 04:57. Five leave 295,
    // the oneover value, where the colour turns red.
    const std::vector<Case> cases{
        {"running", 3, true, QStringLiteral("04:57"), Lime},
        {"paused", 2, false, QStringLiteral("04:58"), Lime},
        {"running in the reminder colour", 5, true, QStringLiteral("04:55"), Red},
    };
    for (const Case& c : cases) {
        writeIni({"showled=0", "time=300", "oneover=295"});
        MainWindow& w = open();
        w.start();
        for (int i = 0; i < c.ticks; ++i)
            w.tick();
        if (!c.running)
            w.pause();
        const int remaining = parts(w).countdown.remainingSeconds();

        // The first toggle takes the frame away and the second brings it back; the countdown must
        // come through both.
        for (const bool frameless : {true, false}) {
            w.toggleBorderless();
            settle();
            EXPECT_EQ(parts(w).borderlessAction->isChecked(), frameless) << c.name;
            EXPECT_EQ(bool(w.windowFlags() & Qt::FramelessWindowHint), frameless) << c.name;
            // The native window holds flags of its own, so the widget's flags alone would not
            // prove the change.
            EXPECT_EQ(bool(w.windowHandle()->flags() & Qt::FramelessWindowHint), frameless) << c.name;
            EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint) << c.name;
            // QWidget::setWindowFlags() hides a window, so a change of frame can easily leave it
            // invisible.
            EXPECT_TRUE(w.isVisible()) << c.name;
            EXPECT_EQ(display(), c.shown) << c.name;
            EXPECT_EQ(parts(w).countdown.remainingSeconds(), remaining) << c.name;
            EXPECT_EQ(running(), c.running) << c.name;
            EXPECT_EQ(w.textColor(), c.colour) << c.name;
            // Checked although showled=0 selects the text: both displays must carry the same
            // colour.
            EXPECT_EQ(parts(w).ledDisplay->segOnColor(), c.colour) << c.name;
        }
        if (c.running) {
            w.tick();
            EXPECT_EQ(parts(w).countdown.remainingSeconds(), remaining - 1) << c.name << ": counts on from the shown value";
        }
        form.reset();
    }
}

TEST_F(WindowModesTest, BorderlessKeepsTheWindowsPlaceAndTransparency)
{
    MainWindow& w = openTransparent();
    // geometry() leaves the frame out, so equal values mean that the contents stay at the same
    // place on the screen while the frame goes and comes.
    const QRect client = w.geometry();
    const QRegion mask = kept(w);

    w.toggleBorderless();
    settle();
    EXPECT_EQ(w.geometry(), client);
    EXPECT_EQ(kept(w), mask);
    EXPECT_TRUE(parts(w).transparentAction->isChecked());

    w.toggleBorderless();
    settle();
    EXPECT_EQ(w.geometry(), client);
    EXPECT_EQ(kept(w), mask);
}

// ---- Dragging ---------------------------------------------------------------------------

TEST_F(WindowModesTest, DragByTheDisplayMovesTheWindowWithThePointer)
{
    for (const bool led : {false, true}) {
        writeIni({led ? "showled=1" : "showled=0"});
        MainWindow& w = open();
        // Well inside the screen, which the platform may keep the window on.
        w.move(400, 300);
        const QPoint start = w.geometry().topLeft();
        const QPoint grab = start + QPoint(40, 30);

        press(w, grab);
        // Each step's pointer is where the window should have brought the grabbed point.
        for (const QPoint step : {QPoint(1, 0), QPoint(15, 7), QPoint(60, -20), QPoint(-30, 45)}) {
            // Steps are offsets from the first grab, not from each other: the third expects start
            // + (60, -20), not the running sum (76, -13).
            moveTo(w, grab + step);
            EXPECT_EQ(w.geometry().topLeft(), start + step) << "led " << led << " step " << step.x() << "," << step.y();
        }
        release(w, grab + QPoint(-30, 45));

        // The next grab starts from where the window is now.
        const QPoint again = w.geometry().topLeft() + QPoint(10, 10);
        press(w, again);
        moveTo(w, again + QPoint(5, 5));
        // The first drag ended at (-30, 45) from the start, and 5 more each way make (-25, 50).
        EXPECT_EQ(w.geometry().topLeft(), start + QPoint(-25, 50)) << "led " << led;
        release(w, again + QPoint(5, 5));
        form.reset();
    }
}

TEST_F(WindowModesTest, DragWorksOnTheDigitsOfTheBareWindow)
{
    MainWindow& w = openTransparent();
    w.toggleBorderless();
    settle();
    // A pixel of a digit: the only places that still take the mouse.
    const QImage image = rendering(w);
    // A negative x means not found yet. The break leaves only the inner loop, so the outer one
    // tests x as well. Only pure lime matches, which passes over blended edge pixels.
    QPoint digit(-1, -1);
    for (int y = 0; y < image.height() && digit.x() < 0; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == Lime.rgb()) {
                digit = QPoint(x, y);
                break;
            }
    ASSERT_GE(digit.x(), 0);
    // The test sends its press straight to the window, so this is what shows that the pixel
    // belongs to the part taking the pointer.
    ASSERT_TRUE(kept(w).contains(digit));

    const QPoint start = w.geometry().topLeft();
    press(w, start + digit);
    moveTo(w, start + digit + QPoint(25, 12));
    release(w, start + digit + QPoint(25, 12));
    EXPECT_EQ(w.geometry().topLeft(), start + QPoint(25, 12));
}

TEST_F(WindowModesTest, OnlyTheLeftButtonDrags)
{
    MainWindow& w = open();
    const QPoint start = w.geometry().topLeft();
    const QPoint grab = start + QPoint(40, 30);
    press(w, grab, Qt::MiddleButton);
    moveTo(w, grab + QPoint(20, 20));
    release(w, grab + QPoint(20, 20), Qt::MiddleButton);
    EXPECT_EQ(w.geometry().topLeft(), start);
}

TEST_F(WindowModesTest, PressWithoutMovementStillGivesTheDoubleClick)
{
    writeIni({"time=30"});
    MainWindow& w = open();
    const QPoint start = w.geometry().topLeft();
    const QPoint local(50, 40);
    // The gesture includes ordinary left presses, which could also begin a drag; they must neither
    // swallow the double-click nor shift the window.
    QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, local);
    settle();
    EXPECT_TRUE(running()) << "the double-click started the countdown";
    EXPECT_EQ(w.geometry().topLeft(), start);
    EXPECT_TRUE(cues.played.empty());
}
