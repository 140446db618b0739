// OpaqueRegion: the window mask that stands in for a colour-keyed layered window.
#include "ColorKeyMask.h"

#include <QBitmap>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Exact comparison needs whole 32-bit pixels with an opaque alpha, as the key has.
QImage As32Bit(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return image;
    default:
        return image.convertToFormat(QImage::Format_RGB32);
    }
}

// The mask of a high-density image straight in logical pixels, in one pass over the device
// pixels: a logical pixel is kept when any device pixel it covers is not the key, so thin
// antialiased edges survive. Its bits follow createMaskFromColor's: set for key pixels.
QImage LogicalMask(const QImage& image, QRgb key, qreal dpr)
{
    const int w = int(std::ceil(image.width() / dpr));
    const int h = int(std::ceil(image.height() / dpr));
    QImage logical(w, h, QImage::Format_MonoLSB);
    logical.fill(1);
    const int width = image.width(), height = image.height();
    std::vector<int> logicalX(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        logicalX[size_t(x)] = std::min(w - 1, int(x / dpr));
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* dst = logical.scanLine(std::min(h - 1, int(y / dpr)));
        for (int x = 0; x < width; ++x) {
            if (src[x] != key) {
                const int lx = logicalX[size_t(x)];
                dst[lx >> 3] &= uchar(~(1 << (lx & 7)));
            }
        }
    }
    return logical;
}

} // namespace

QRegion OpaqueRegion(const QImage& rendered, const QColor& key)
{
    if (rendered.isNull())
        return {};
    const QImage image = As32Bit(rendered);
    const qreal dpr = rendered.devicePixelRatio();
    // MaskInColor sets the key pixels; as a QBitmap those are the clear ones, so the region
    // is everything else. (MaskOutColor gives the inverse region on Qt 6.4.)
    const QImage mask = dpr > 1.0 ? LogicalMask(image, key.rgb(), dpr)
                                  : image.createMaskFromColor(key.rgb(), Qt::MaskInColor);
    return QRegion(QBitmap::fromImage(mask));
}
