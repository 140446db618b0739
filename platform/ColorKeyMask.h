// The pixels of a rendered window that are drawn: what a colour-keyed window keeps of itself.
#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>

// The region of the pixels of `image` that are drawn: neither fully transparent nor exactly the
// opaque `key`. In the image's own (device) pixels, counted from its top-left corner.
QRegion drawnRegion(const QImage& image, const QColor& key);

