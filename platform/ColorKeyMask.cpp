// drawnRegion: one pass over the pixels, runs of drawn pixels merged into bands of equal rows.
#include "ColorKeyMask.h"

#include <vector>

namespace {

// Exact comparison needs whole 32-bit pixels.
QImage as32Bit(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return image;
    default:
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
    }
}

} // namespace

QRegion drawnRegion(const QImage& image, const QColor& key)
{
    if (image.isNull())
        return {};
    const QImage pixels = as32Bit(image);
    const QRgb opaqueKey = key.rgb();
    const auto drawn = [opaqueKey](QRgb p) { return qAlpha(p) != 0 && p != opaqueKey; };

    // A band is a run of rows with the same drawn spans; each span of a band is one rectangle.
    // Rectangles made so are sorted and banded as QRegion::setRects wants them.
    std::vector<QRect> rects;
    std::vector<int> band, row; // [start, end) pairs of x
    int bandTop = 0;
    const auto closeBand = [&](int bottom) {
        for (size_t i = 0; i < band.size(); i += 2)
            rects.emplace_back(band[i], bandTop, band[i + 1] - band[i], bottom - bandTop);
    };
    const int width = pixels.width();
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        row.clear();
        for (int x = 0; x < width;) {
            while (x < width && !drawn(line[x]))
                ++x;
            if (x == width)
                break;
            const int start = x;
            while (x < width && drawn(line[x]))
                ++x;
            row.push_back(start);
            row.push_back(x);
        }
        if (row != band) {
            closeBand(y);
            band.swap(row);
            bandTop = y;
        }
    }
    closeBand(pixels.height());
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

