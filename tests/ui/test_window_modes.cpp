// The gadget modes of the main window: dragging by the display, borderless and transparent.
#include "test_main_window_fixture.h"

#include "platform/ColorKeyTransparency.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWindow>
#include <functional>

namespace {

const QColor Lime(0, 255, 0);
const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);
const QColor Blue(0, 0, 255);

// Lets posted repaints (and with them the shape's update) happen.
void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The window as drawn, the mask left out.
QImage Rendering(QWidget& w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    return image;
}

struct MaskCheck {
    int keyPixelsInMask = 0;
    int drawnPixelsOutside = 0;
    int drawnPixels = 0;
};

// The pixels that see-through keeps of the window: shown, or taking the pointer.
QRegion Kept(QWidget& w)
{
    return ColorKeyTransparency::Of(&w).DrawnPixels();
}

// Compares the kept pixels with what the window draws: kept exactly where a pixel is not the key.
MaskCheck CheckMask(QWidget& w, const QColor& key)
{
    const QImage image = Rendering(w);
    QImage inside(image.size(), QImage::Format_RGB32);
    inside.fill(Qt::black);
    {
        QPainter painter(&inside);
        painter.setClipRegion(Kept(w));
        painter.fillRect(inside.rect(), Qt::white);
    }
    MaskCheck check;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool drawn = image.pixel(x, y) != key.rgb();
            const bool masked = inside.pixel(x, y) == qRgb(255, 255, 255);
            check.drawnPixels += drawn;
            check.keyPixelsInMask += !drawn && masked;
            check.drawnPixelsOutside += drawn && !masked;
        }
    }
    return check;
}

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
    MainWindow& OpenTransparent()
    {
        MainWindow& w = Open();
        w.toggleTransparent();
        Settle();
        return w;
    }

    // Drives the mouse the way the platform delivers it, through the window.
    void Press(QWidget& w, QPoint global, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(w.windowHandle(), button, {}, Local(w, global));
    }
    void MoveTo(QWidget& w, QPoint global)
    {
        QTest::mouseMove(w.windowHandle(), Local(w, global));
        Settle();
    }
    void Release(QWidget& w, QPoint global, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(w.windowHandle(), button, {}, Local(w, global));
    }
    static QPoint Local(QWidget& w, QPoint global) { return global - w.geometry().topLeft(); }
};

// ---- Start ------------------------------------------------------------------------------

TEST_F(WindowModesTest, BothModesStartOff)
{
    MainWindow& w = Open();
    EXPECT_FALSE(Parts(w).borderlessAction->isChecked());
    EXPECT_FALSE(Parts(w).transparentAction->isChecked());
    EXPECT_FALSE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(ColorKeyTransparency::Of(&w).CurrentMethod(), ColorKeyTransparency::Method::None);
}

TEST_F(WindowModesTest, MenuItemsFlipTheirCheckMarkOnce)
{
    MainWindow& w = Open();
    for (QAction* item : {Parts(w).borderlessAction, Parts(w).transparentAction}) {
        item->trigger();
        EXPECT_TRUE(item->isChecked()) << item->text().toStdString();
        item->trigger();
        EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
    }
    EXPECT_FALSE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(ColorKeyTransparency::Of(&w).CurrentMethod(), ColorKeyTransparency::Method::None);
}

// ---- Transparent ------------------------------------------------------------------------

TEST_F(WindowModesTest, TransparentMaskHoldsTheDigitsAndNoKeyPixel)
{
    for (const bool led : {false, true}) {
        WriteIni({led ? "showled=1" : "showled=0", "time=300", "backcolor=clBlack"});
        MainWindow& w = OpenTransparent();
        ASSERT_TRUE(Parts(w).transparentAction->isChecked());
        // No compositing manager offscreen: the window is cut down to its digits.
        EXPECT_EQ(ColorKeyTransparency::Of(&w).CurrentMethod(), ColorKeyTransparency::Method::Shape);
        ASSERT_FALSE(Kept(w).isEmpty()) << "led " << led;
        EXPECT_MASK_FITS(w, Black, (led ? "LED" : "text"));
        EXPECT_FALSE(Kept(w).contains(QPoint(0, 0))) << "a corner is background";
        EXPECT_FALSE(Kept(w).contains(QPoint(w.width() - 1, w.height() - 1)));

        w.toggleTransparent();
        EXPECT_FALSE(Parts(w).transparentAction->isChecked());
        EXPECT_EQ(ColorKeyTransparency::Of(&w).CurrentMethod(), ColorKeyTransparency::Method::None) << "opaque again";
        form.reset();
    }
}

TEST_F(WindowModesTest, MaskFollowsWhatIsDrawn)
{
    struct Change {
        const char* name;
        std::function<void(MainWindow&)> apply;
    };
    const std::vector<Change> changes{
        {"tick", [](MainWindow& w) { w.tick(); }},
        {"tick into the reminder colour", [](MainWindow& w) { w.tick(); }},
        {"resize", [](MainWindow& w) { w.resize(700, 260); }},
        {"font", [](MainWindow& w) {
             QFont font = Parts(w).textDisplay->font();
             font.setPointSize(30);
             Parts(w).textDisplay->setFont(font);
         }},
        {"switch to the LED display", [this](MainWindow& w) {
             WriteIni({"showled=1", "time=300", "oneover=298"});
             w.reset();
         }},
        {"LED tick", [](MainWindow& w) { w.tick(); }},
        {"switch back to the text", [this](MainWindow& w) {
             WriteIni({"showled=0", "time=45"});
             w.reset();
         }},
    };

    WriteIni({"showled=0", "time=300", "oneover=298"});
    MainWindow& w = OpenTransparent();
    w.start();
    QRegion before = Kept(w);
    for (const Change& change : changes) {
        change.apply(w);
        Settle();
        EXPECT_MASK_FITS(w, Black, change.name);
        EXPECT_NE(Kept(w), before) << change.name;
        before = Kept(w);
    }
    EXPECT_EQ(w.textColor(), Lime) << "the reset brought the counting colour back";
}

TEST_F(WindowModesTest, KeyIsTheWindowColourAtTheClick)
{
    MainWindow& w = OpenTransparent();
    // A new background, as the font dialog sets it: not keyed, so the whole window shows.
    Parts(w).setWindowColor(Blue);
    Parts(w).ledDisplay->SetBackColor(Blue);
    Parts(w).ledDisplay->SetSegOffColor(Blue);
    Settle();
    EXPECT_EQ(Kept(w), QRegion(w.rect()));

    w.toggleTransparent();
    w.toggleTransparent();
    Settle();
    EXPECT_TRUE(Parts(w).transparentAction->isChecked());
    EXPECT_MASK_FITS(w, Blue, "keyed on the new background");
    EXPECT_FALSE(Kept(w).contains(QPoint(0, 0)));
}

TEST_F(WindowModesTest, NothingButTheKeyHidesTheWholeWindow)
{
    // Digits in the background colour: nothing is kept, not even a frame of the window.
    WriteIni({"labelfontcolor=clBlack", "backcolor=clBlack"});
    MainWindow& w = OpenTransparent();
    EXPECT_EQ(ColorKeyTransparency::Of(&w).CurrentMethod(), ColorKeyTransparency::Method::Shape);
    EXPECT_TRUE(Kept(w).isEmpty());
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
    const std::vector<Case> cases{
        {"running", 3, true, QStringLiteral("04:57"), Lime},
        {"paused", 2, false, QStringLiteral("04:58"), Lime},
        {"running in the reminder colour", 5, true, QStringLiteral("04:55"), Red},
    };
    for (const Case& c : cases) {
        WriteIni({"showled=0", "time=300", "oneover=295"});
        MainWindow& w = Open();
        w.start();
        for (int i = 0; i < c.ticks; ++i)
            w.tick();
        if (!c.running)
            w.pause();
        const int remaining = Parts(w).countdown.RemainingSeconds();

        for (const bool frameless : {true, false}) {
            w.toggleBorderless();
            Settle();
            EXPECT_EQ(Parts(w).borderlessAction->isChecked(), frameless) << c.name;
            EXPECT_EQ(bool(w.windowFlags() & Qt::FramelessWindowHint), frameless) << c.name;
            EXPECT_EQ(bool(w.windowHandle()->flags() & Qt::FramelessWindowHint), frameless) << c.name;
            EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint) << c.name;
            EXPECT_TRUE(w.isVisible()) << c.name;
            EXPECT_EQ(Display(), c.shown) << c.name;
            EXPECT_EQ(Parts(w).countdown.RemainingSeconds(), remaining) << c.name;
            EXPECT_EQ(Running(), c.running) << c.name;
            EXPECT_EQ(w.textColor(), c.colour) << c.name;
            EXPECT_EQ(Parts(w).ledDisplay->SegOnColor(), c.colour) << c.name;
        }
        if (c.running) {
            w.tick();
            EXPECT_EQ(Parts(w).countdown.RemainingSeconds(), remaining - 1) << c.name << ": counts on from the shown value";
        }
        form.reset();
    }
}

TEST_F(WindowModesTest, BorderlessKeepsTheWindowsPlaceAndTransparency)
{
    MainWindow& w = OpenTransparent();
    const QRect client = w.geometry();
    const QRegion mask = Kept(w);

    w.toggleBorderless();
    Settle();
    EXPECT_EQ(w.geometry(), client);
    EXPECT_EQ(Kept(w), mask);
    EXPECT_TRUE(Parts(w).transparentAction->isChecked());

    w.toggleBorderless();
    Settle();
    EXPECT_EQ(w.geometry(), client);
    EXPECT_EQ(Kept(w), mask);
}

// ---- Dragging ---------------------------------------------------------------------------

TEST_F(WindowModesTest, DragByTheDisplayMovesTheWindowWithThePointer)
{
    for (const bool led : {false, true}) {
        WriteIni({led ? "showled=1" : "showled=0"});
        MainWindow& w = Open();
        // Well inside the screen, which the platform may keep the window on.
        w.move(400, 300);
        const QPoint start = w.geometry().topLeft();
        const QPoint press = start + QPoint(40, 30);

        Press(w, press);
        // Each step's pointer is where the window should have brought the grabbed point.
        for (const QPoint step : {QPoint(1, 0), QPoint(15, 7), QPoint(60, -20), QPoint(-30, 45)}) {
            MoveTo(w, press + step);
            EXPECT_EQ(w.geometry().topLeft(), start + step) << "led " << led << " step " << step.x() << "," << step.y();
        }
        Release(w, press + QPoint(-30, 45));

        // The next press starts from where the window is now.
        const QPoint again = w.geometry().topLeft() + QPoint(10, 10);
        Press(w, again);
        MoveTo(w, again + QPoint(5, 5));
        EXPECT_EQ(w.geometry().topLeft(), start + QPoint(-25, 50)) << "led " << led;
        Release(w, again + QPoint(5, 5));
        form.reset();
    }
}

TEST_F(WindowModesTest, DragWorksOnTheDigitsOfTheBareWindow)
{
    MainWindow& w = OpenTransparent();
    w.toggleBorderless();
    Settle();
    // A pixel of a digit: the only places that still take the mouse.
    const QImage image = Rendering(w);
    QPoint digit(-1, -1);
    for (int y = 0; y < image.height() && digit.x() < 0; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == Lime.rgb()) {
                digit = QPoint(x, y);
                break;
            }
    ASSERT_GE(digit.x(), 0);
    ASSERT_TRUE(Kept(w).contains(digit));

    const QPoint start = w.geometry().topLeft();
    Press(w, start + digit);
    MoveTo(w, start + digit + QPoint(25, 12));
    Release(w, start + digit + QPoint(25, 12));
    EXPECT_EQ(w.geometry().topLeft(), start + QPoint(25, 12));
}

TEST_F(WindowModesTest, OnlyTheLeftButtonDrags)
{
    MainWindow& w = Open();
    const QPoint start = w.geometry().topLeft();
    const QPoint press = start + QPoint(40, 30);
    Press(w, press, Qt::MiddleButton);
    MoveTo(w, press + QPoint(20, 20));
    Release(w, press + QPoint(20, 20), Qt::MiddleButton);
    EXPECT_EQ(w.geometry().topLeft(), start);
}

TEST_F(WindowModesTest, PressWithoutMovementStillGivesTheDoubleClick)
{
    WriteIni({"time=30"});
    MainWindow& w = Open();
    const QPoint start = w.geometry().topLeft();
    const QPoint local(50, 40);
    QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, local);
    Settle();
    EXPECT_TRUE(Running()) << "the double-click started the countdown";
    EXPECT_EQ(w.geometry().topLeft(), start);
    EXPECT_TRUE(cues.played.empty());
}
