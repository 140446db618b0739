// The text display: drawn as a QLabel draws its text, and a new text repaints every pixel it
// changes but not the characters that stay.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QTest>
#include <vector>

#include "platform/TextDisplay.h"

namespace {

// Compares renderings and paint events to check that the text display looks like a QLabel and
// repaints enough, but not too much, when its text changes. Widgets are given a fixed size, font
// and colours, then drawn into images that can be compared pixel by pixel. For repainting, an
// event filter gathers the painted regions between setText and the next run of the event loop, and
// these are held against the pixels that really changed.
QImage render(QWidget& w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    // Magenta is in neither of the colours style sets, so a pixel the widget leaves undrawn stands
    // out instead of holding leftover memory.
    image.fill(Qt::magenta);
    w.render(&image);
    return image;
}

// The pixels that differ between two renderings.
QRegion differences(const QImage& a, const QImage& b)
{
    // Built from one-pixel rectangles so it can be subtracted from a painted region exactly. Both
    // images must have the same size, as the loops take their bounds from the first.
    QRegion region;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                region += QRect(x, y, 1, 1);
    return region;
}

// Everything a widget repaints through its paint events.
struct PaintRecorder : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // False passes the event on, so the widget still paints while it is being watched.
        return false;
    }
};

void style(QWidget& w, const QFont& font)
{
    w.setFont(font);
    QPalette palette = w.palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, QColor(0, 255, 0));
    w.setPalette(palette);
    w.resize(473, 149);
}

QFont face(const char* family, bool italic = false)
{
    QFont font(QString::fromLatin1(family));
    font.setBold(true);
    font.setPointSize(60);
    font.setItalic(italic);
    return font;
}

TEST(TextDisplay, DrawsItsTextAsAQLabelDoes)
{
    // The single flag is wrapped in Qt::Alignment so that the list has one element type; the
    // combined flags already have it.
    for (const Qt::Alignment alignment : {Qt::Alignment(Qt::AlignCenter), Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignTop}) {
        TextDisplay ours(QStringLiteral("04:59"));
        QLabel theirs(QStringLiteral("04:59"));
        for (QWidget* w : {static_cast<QWidget*>(&ours), static_cast<QWidget*>(&theirs)})
            style(*w, face("DejaVu Sans"));
        ours.setAlignment(alignment);
        theirs.setAlignment(alignment);
        theirs.setAutoFillBackground(true);
        EXPECT_EQ(render(ours), render(theirs)) << alignment;
    }
}

TEST(TextDisplay, ANewTextRepaintsEveryPixelItChanges)
{
    struct Face {
        const char* name;
        QFont font;
    };
    // Digits of one width (DejaVu Sans), of many widths (Noto Serif CJK), and slanted.
    const std::vector<Face> faces{
        {"tabular digits", ::face("DejaVu Sans")},
        {"proportional digits", ::face("Noto Serif CJK SC")},
        {"italic", ::face("DejaVu Serif", true)},
    };
    // Used as neighbouring pairs, so 16 texts give 15 changes. They include a text growing (00:00
    // to 100:00), shrinking (99:59 to 60), becoming empty and coming back from empty, which move
    // the characters that stay when the text is centred or right-aligned.
    const std::vector<QString> shown{"10:00", "09:59", "09:58", "09:50", "09:49", "00:01", "00:00", "100:00",
                                     "99:59", "60", "59", "1", "0", "-1", "", "45"};
    for (const Face& face : faces) {
        for (const Qt::Alignment alignment : {Qt::Alignment(Qt::AlignCenter), Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignBottom}) {
            TextDisplay label(shown.front());
            style(label, face.font);
            label.setAlignment(alignment);
            label.show();
            // A window not yet exposed gets no paint events, and the recorder would have nothing
            // to compare.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
            for (size_t i = 1; i < shown.size(); ++i) {
                // Delivers paints still pending from show or the previous text, so they are not
                // credited to the next change.
                QCoreApplication::processEvents();
                const QImage before = render(label);
                PaintRecorder recorder;
                label.installEventFilter(&recorder);
                label.setText(shown[i]);
                QCoreApplication::processEvents();
                // The filter has to go before the second render, because render also sends a paint
                // event; recorded, it would cover the widget and hide any missed pixel.
                label.removeEventFilter(&recorder);
                // Changed pixels minus repainted ones: what remains would still show the old text
                // on screen.
                const QRegion missed = differences(before, render(label)) - recorder.painted;
                EXPECT_TRUE(missed.isEmpty()) << face.name << ", alignment " << alignment << ": "
                                              << shown[i - 1].toStdString() << " -> " << shown[i].toStdString()
                                              << " left " << missed.rectCount() << " stale pieces";
            }
        }
    }
}

TEST(TextDisplay, TheNextSecondRepaintsOnlyItsDigit)
{
    TextDisplay label(QStringLiteral("04:59"));
    style(label, face("DejaVu Sans"));
    label.setAlignment(Qt::AlignCenter);
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    QCoreApplication::processEvents();
    PaintRecorder recorder;
    label.installEventFilter(&recorder);
    label.setText(QStringLiteral("04:58"));
    QCoreApplication::processEvents();
    const QRect painted = recorder.painted.boundingRect();
    // An empty rectangle has width 0 and would pass the width check below, so it is ruled out
    // first.
    EXPECT_FALSE(painted.isEmpty());
    // At a width of 473 the limit is 78 pixels, and the left edge must lie beyond pixel 236.
    EXPECT_LT(painted.width(), label.width() / 6) << "one digit of five";
    EXPECT_GT(painted.left(), label.width() / 2) << "the last digit";
    EXPECT_EQ(label.changedArea(QStringLiteral("04:58"), QStringLiteral("04:58")), QRegion());
}

TEST(TextDisplay, AccessibleNameIsTheText)
{
    TextDisplay label(QStringLiteral("60"));
    // Asks for the interface afresh on each call, so the second reading shows the new text without
    // the event loop having run.
    const auto name = [&] { return QAccessible::queryAccessibleInterface(&label)->text(QAccessible::Name); };
    EXPECT_EQ(name(), QStringLiteral("60"));
    label.setText(QStringLiteral("04:59"));
    EXPECT_EQ(name(), QStringLiteral("04:59"));
    EXPECT_EQ(label.text(), QStringLiteral("04:59"));
}

} // namespace
