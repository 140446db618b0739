// LedDisplay: the dot-matrix display, drawn from our own 5x7 glyph table.
#include "LedDisplay.h"

#include <QPaintEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cstdint>

#include "ColorKeyTransparency.h"

namespace {

constexpr int kColumns = 5;
constexpr int kRows = 7;
constexpr int kCellPitch = kColumns + 1; // a character and the one-dot gap after it
// One empty dot row above and below the characters.
constexpr int kPitchesHigh = kRows + 2;

// Seven rows per glyph, top first; bit 4 is the leftmost column.
using Glyph = std::array<std::uint8_t, kRows>;

constexpr Glyph kDigits[10] = {
    {0b01110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110}, // 0
    {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}, // 1
    {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111}, // 2
    {0b01110, 0b10001, 0b00001, 0b00110, 0b00001, 0b10001, 0b01110}, // 3
    {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010}, // 4
    {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110}, // 5
    {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110}, // 6
    {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000}, // 7
    {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110}, // 8
    {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00010, 0b01100}, // 9
};
constexpr Glyph kColon = {0b00000, 0b00000, 0b00100, 0b00000, 0b00100, 0b00000, 0b00000};
constexpr Glyph kMinus = {0b00000, 0b00000, 0b00000, 0b11111, 0b00000, 0b00000, 0b00000};
constexpr Glyph kBlank = {};

const Glyph& glyphFor(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u >= u'0' && u <= u'9')
        return kDigits[u - u'0'];
    if (u == u':')
        return kColon;
    if (u == u'-')
        return kMinus;
    return kBlank;
}

} // namespace

LedDisplay::LedDisplay(QWidget* parent)
    : CountdownDisplay(parent)
{
    // Every pixel is painted, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(caption_);
}

void LedDisplay::setCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    // Of the same length, every other cell keeps its place and its dots.
    if (caption.size() == caption_.size()) {
        for (int i = 0; i < int(caption.size()); ++i)
            if (caption[i] != caption_[i])
                update(cellRect(i));
    } else {
        update();
    }
    caption_ = caption;
    setAccessibleName(caption_);
}

void LedDisplay::setSegOnColor(const QColor& c)
{
    changeShown(segOn_, c);
}

void LedDisplay::setSegOffColor(const QColor& c)
{
    changeShown(segOff_, c);
}

void LedDisplay::setBackColor(const QColor& c)
{
    changeShown(back_, c);
}

void LedDisplay::setAlignment(Qt::Alignment a)
{
    changeShown(alignment_, a);
}

void LedDisplay::setBorderOuter(Border b)
{
    changeShown(border_, b);
}

LedDisplay::Layout LedDisplay::computeLayout() const
{
    const QRect area = border_ == Border::Flat ? rect().adjusted(1, 1, -1, -1) : rect();
    Layout l;
    const int n = int(caption_.size());
    const int dotsWide = n * kCellPitch - 1; // no gap after the last character
    // Whole logical pixels keep every dot on the pixel grid, also at a device pixel ratio of 2.
    // The dots follow the height but never outgrow the width: the whole caption always fits,
    // with a dot's margin at either side as above and below.
    l.pitch = std::max(1, area.height() / kPitchesHigh);
    if (n > 0)
        l.pitch = std::max(1, std::min(l.pitch, area.width() / (dotsWide + 2)));
    const int gap = l.pitch >= 4 ? l.pitch / 4 : (l.pitch >= 2 ? 1 : 0);
    l.dot = l.pitch - gap;

    // The last dot of a row ends at its own edge, not at the pitch after it.
    const int width = n > 0 ? (dotsWide - 1) * l.pitch + l.dot : 0;
    const int height = (kRows - 1) * l.pitch + l.dot;

    int x = area.left() + (area.width() - width) / 2;
    if (alignment_ & Qt::AlignLeft)
        x = area.left();
    else if (alignment_ & Qt::AlignRight)
        x = area.right() + 1 - width;
    int y = area.top() + (area.height() - height) / 2;
    if (alignment_ & Qt::AlignTop)
        y = area.top();
    else if (alignment_ & Qt::AlignBottom)
        y = area.bottom() + 1 - height;
    l.origin = QPoint(x, y);
    return l;
}

QRect LedDisplay::dotRect(int index, int column, int row) const
{
    const Layout l = computeLayout();
    return QRect(l.origin.x() + (index * kCellPitch + column) * l.pitch, l.origin.y() + row * l.pitch,
                 l.dot, l.dot);
}

QRect LedDisplay::cellRect(int index) const
{
    return dotRect(index, 0, 0).united(dotRect(index, kColumns - 1, kRows - 1));
}

void LedDisplay::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // What is painted replaces what was there: a colour painted away leaves the pixels clear.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const auto painted = [this](const QColor& colour) {
        if (ColorKeyTransparency::paintsAway(this, colour))
            return QColor(Qt::transparent);
        QColor opaque = colour;
        opaque.setAlpha(255);
        return opaque;
    };
    const QColor back = painted(back_);
    for (const QRect& r : event->region())
        p.fillRect(r, back);
    if (border_ == Border::Flat) {
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    const Layout l = computeLayout();
    // Small dots stay squares: a circle a few pixels wide only blurs.
    const bool round = l.dot >= 4;
    if (round)
        p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Unlit dots the colour of the background need no drawing.
    const bool drawUnlit = segOff_ != back_;
    const QColor on = painted(segOn_);
    const QColor off = painted(segOff_);
    const QRect dirty = event->rect();

    for (int i = 0; i < int(caption_.size()); ++i) {
        const Glyph& glyph = glyphFor(caption_[i]);
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kColumns; ++col) {
                const bool lit = glyph[row] & (1 << (kColumns - 1 - col));
                if (!lit && !drawUnlit)
                    continue;
                const QRect dot(l.origin.x() + (i * kCellPitch + col) * l.pitch, l.origin.y() + row * l.pitch,
                                l.dot, l.dot);
                if (!dot.intersects(dirty))
                    continue;
                const QColor& color = lit ? on : off;
                if (round) {
                    p.setBrush(color);
                    p.drawEllipse(QRectF(dot));
                } else {
                    p.fillRect(dot, color);
                }
            }
        }
    }
}
