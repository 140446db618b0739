// The program icon's pixels at each size, written at build time by tools/iconpixels.
#pragma once

#include <QtGlobal>

struct IconPixels {
    int size;             // width and height
    const quint32* argb;  // size * size premultiplied 0xAARRGGBB words, row by row
};

extern const IconPixels ProgramIconPixels[];
extern const int ProgramIconPixelsCount;
