// ProgramIcon: the pixels drawn from desktop/tavrin.svg at build time.
#include "ProgramIcon.h"

#include <QImage>
#include <QPixmap>

#include "ProgramIconPixels.h"

QIcon programIcon()
{
    // Pixels ready in the program: no file to read and no image format to find out at start.
    QIcon icon;
    for (int i = 0; i < ProgramIconPixelsCount; ++i) {
        const IconPixels& pixels = ProgramIconPixels[i];
        const QImage image(reinterpret_cast<const uchar*>(pixels.argb), pixels.size, pixels.size,
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
