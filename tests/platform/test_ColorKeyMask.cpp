// The colour-key mask: every pixel that is not exactly the key, in logical coordinates.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/ColorKeyMask.h"
#include "platform/LedDisplay.h"

namespace {

TEST(ColorKeyMask, HoldsEveryPixelThatIsNotExactlyTheKey)
{
    const QColor key(10, 20, 30);
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(key);
    image.setPixelColor(1, 1, QColor(11, 20, 30)); // one step off the key is not the key
    image.setPixelColor(4, 2, Qt::white);
    image.setPixelColor(5, 3, Qt::black);
    const QRegion region = OpaqueRegion(image, key);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(region.contains(QPoint(x, y)), image.pixelColor(x, y) != key) << x << "," << y;
}

TEST(ColorKeyMask, WorksOnTheFormatsAWidgetGrabGives)
{
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32, QImage::Format_RGB888}) {
        QImage image(5, 5, format);
        image.fill(Qt::black);
        image.setPixelColor(2, 3, Qt::green);
        const QRegion region = OpaqueRegion(image, Qt::black);
        EXPECT_EQ(region, QRegion(2, 3, 1, 1)) << format;
    }
}

TEST(ColorKeyMask, AllKeyIsEmptyAndNoKeyIsEverything)
{
    QImage image(7, 3, QImage::Format_RGB32);
    image.fill(Qt::black);
    EXPECT_TRUE(OpaqueRegion(image, Qt::black).isEmpty());
    EXPECT_EQ(OpaqueRegion(image, Qt::red), QRegion(0, 0, 7, 3));
    EXPECT_TRUE(OpaqueRegion(QImage(), Qt::black).isEmpty());
}

TEST(ColorKeyMask, HighDensityImagesGiveLogicalRegions)
{
    QImage image(20, 12, QImage::Format_RGB32);
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::black);
    image.setPixelColor(7, 5, Qt::white); // device pixel in logical pixel (3, 2)
    image.setPixelColor(8, 8, Qt::white); // device pixel in logical pixel (4, 4)
    const QRegion region = OpaqueRegion(image, Qt::black);
    EXPECT_EQ(region, QRegion(3, 2, 1, 1) + QRegion(4, 4, 1, 1));
}

TEST(ColorKeyMask, TheLedDisplayKeepsItsDigitsAndDropsItsBackground)
{
    TRzLEDDisplay led;
    led.resize(473, 149);
    led.SetCaption("04:59");
    led.SetSegOnColor(QColor(0, 255, 0));
    led.SetSegOffColor(Qt::black);
    led.SetBackColor(Qt::black);
    for (qreal dpr : {1.0, 2.0}) {
        QImage image(led.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        led.render(&image);
        const QRegion region = OpaqueRegion(image, Qt::black);
        const QRect lit = led.DotRect(0, 1, 0);   // top of the 0
        const QRect unlit = led.DotRect(0, 0, 0); // corner of the 0
        EXPECT_TRUE(region.contains(lit.center())) << dpr;
        EXPECT_FALSE(region.contains(unlit.center())) << dpr;
        EXPECT_FALSE(region.contains(QPoint(0, 0))) << dpr;
        EXPECT_FALSE(region.contains(QPoint(472, 148))) << dpr;
        EXPECT_TRUE(QRect(0, 0, 473, 149).contains(region.boundingRect())) << dpr;
    }
}

} // namespace
