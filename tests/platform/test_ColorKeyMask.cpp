// The drawn pixels of a rendering: neither exactly the key nor fully transparent.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/ColorKeyMask.h"
#include "platform/LedDisplay.h"

namespace {

// Every pixel of `image` checked against the region, so a wrong band or a lost run shows.
void expectRegionIsDrawn(const QImage& image, const QRegion& region, const QColor& key, const char* what)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const bool drawn = qAlpha(p) != 0 && p != key.rgb();
            EXPECT_EQ(region.contains(QPoint(x, y)), drawn) << what << " at " << x << "," << y;
        }
}

TEST(ColorKeyMask, HoldsEveryPixelThatIsNotExactlyTheKey)
{
    const QColor key(10, 20, 30);
    QImage image(9, 6, QImage::Format_RGB32);
    image.fill(key);
    image.setPixelColor(1, 1, QColor(11, 20, 30)); // one step off the key is not the key
    image.setPixelColor(4, 2, Qt::white);
    image.setPixelColor(5, 2, Qt::white);         // a run of two
    image.setPixelColor(4, 3, Qt::white);
    image.setPixelColor(5, 3, Qt::white);         // the same run on the next row: one band
    image.setPixelColor(8, 5, Qt::black);
    image.setPixelColor(0, 5, Qt::black);         // both ends of a row
    expectRegionIsDrawn(image, drawnRegion(image, key), key, "RGB32");
}

TEST(ColorKeyMask, TransparentPixelsAreNotDrawnAndPartlyTransparentOnesAre)
{
    QImage image(6, 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixel(1, 1, qRgba(0, 40, 0, 40)); // an antialiased edge over nothing
    image.setPixel(2, 1, qRgba(0, 255, 0, 255));
    image.setPixel(4, 2, qRgba(0, 0, 0, 255)); // opaque key: not drawn
    const QRegion region = drawnRegion(image, Qt::black);
    EXPECT_EQ(region, QRegion(1, 1, 2, 1));
}

TEST(ColorKeyMask, WorksOnTheFormatsAWidgetGrabGives)
{
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32, QImage::Format_RGB888}) {
        QImage image(5, 5, format);
        image.fill(Qt::black);
        image.setPixelColor(2, 3, Qt::green);
        EXPECT_EQ(drawnRegion(image, Qt::black), QRegion(2, 3, 1, 1)) << format;
    }
}

TEST(ColorKeyMask, AllKeyIsEmptyAndNoKeyIsEverything)
{
    QImage image(7, 3, QImage::Format_RGB32);
    image.fill(Qt::black);
    EXPECT_TRUE(drawnRegion(image, Qt::black).isEmpty());
    EXPECT_EQ(drawnRegion(image, Qt::red), QRegion(0, 0, 7, 3));
    EXPECT_TRUE(drawnRegion(QImage(), Qt::black).isEmpty());
}

TEST(ColorKeyMask, TheLedDisplayKeepsItsDigitsAndDropsItsBackground)
{
    LedDisplay led;
    led.resize(473, 149);
    led.setCaption("04:59");
    led.setSegOnColor(QColor(0, 255, 0));
    led.setSegOffColor(Qt::black);
    led.setBackColor(Qt::black);
    QImage image(led.size(), QImage::Format_RGB32);
    led.render(&image);
    const QRegion region = drawnRegion(image, Qt::black);
    expectRegionIsDrawn(image, region, Qt::black, "LED");
    EXPECT_TRUE(region.contains(led.dotRect(0, 1, 0).center())) << "top of the 0";
    EXPECT_FALSE(region.contains(led.dotRect(0, 0, 0).center())) << "corner of the 0";
    EXPECT_FALSE(region.contains(QPoint(0, 0)));
    EXPECT_TRUE(QRect(0, 0, 473, 149).contains(region.boundingRect()));
}

} // namespace
