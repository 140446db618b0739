// Colour-key transparency on any X11 desktop: a window mask of every pixel that is not the key colour.
#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>

// The region, in logical coordinates, of the pixels of `rendered` that are not exactly `key`.
// `rendered` may be at a device pixel ratio above 1; the region is scaled back.
QRegion OpaqueRegion(const QImage& rendered, const QColor& key);
