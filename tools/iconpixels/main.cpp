// Draws the program's SVG icon at build time and writes its pixels as a C++ source, so the
// program shows the icon with no SVG support and no image decoding at start:
// iconpixels <icon.svg> <out.cpp> <size> [<size>...].
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// Renders the SVG once for each size and collects the output in two strings: source takes a pixel
// array per size, table an entry naming it. The table goes in after the last array, so the names
// it uses are already declared. The output is opened only when all sizes are drawn, so a bad size
// leaves an existing file alone.
int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: iconpixels <icon.svg> <out.cpp> <size> [<size>...]\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "iconpixels: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string source = "// Made by tools/iconpixels from desktop/tavrin.svg at build time.\n"
                         "#include \"platform/ProgramIconPixels.h\"\n\n";
    std::string table = "const IconPixels ProgramIconPixels[] = {\n";
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // atoi() gives 0 for text that is no number, so this turns away "abc" as well as 0 and
        // -16.
        if (size <= 0) {
            std::fprintf(stderr, "iconpixels: bad size %s\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        // Drawing must be finished before the pixels are read.
        painter.end();
        const std::string name = "icon" + std::to_string(size);
        source += "static const quint32 " + name + "[] = {";
        for (int y = 0; y < size; ++y) {
            source += "\n   ";
            // This format stores each pixel as one 32-bit word, alpha in the top byte.
            const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < size; ++x) {
                char word[16];
                std::snprintf(word, sizeof word, " 0x%08x,", unsigned(row[x]));
                source += word;
            }
        }
        source += "\n};\n";
        table += "    {" + std::to_string(size) + ", " + name + "},\n";
    }
    // Sizes start at the fourth argument: two of them make argc 5 and the count 2.
    source += "\n" + table + "};\nconst int ProgramIconPixelsCount = " + std::to_string(argc - 3) + ";\n";
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << source;
    if (!out.flush()) {
        std::fprintf(stderr, "iconpixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
