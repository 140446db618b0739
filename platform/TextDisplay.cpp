// TextDisplay: the text drawn as QLabel draws it, with repaints narrowed to the changed characters.
#include "TextDisplay.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ColorKeyTransparency.h"

namespace {

// Where each character of `text` starts and ends on one line, from the line's start; the last
// edge is the line's width.
std::vector<qreal> characterEdges(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0);
    layout.endLayout();
    std::vector<qreal> edges;
    edges.reserve(size_t(text.size()) + 1);
    for (int i = 0; i < text.size(); ++i)
        edges.push_back(line.cursorToX(i));
    edges.push_back(line.naturalTextWidth());
    return edges;
}

QColor opaque(QColor colour)
{
    colour.setAlpha(255);
    return colour;
}

// Antialiasing and rounding of the line's start spill over a character's ink by a pixel or two.
constexpr int InkMargin = 2;

} // namespace

TextDisplay::TextDisplay(const QString& text, QWidget* parent) : CountdownDisplay(parent), text_(text)
{
    // Every pixel is painted here, so nothing below needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(text_);
}

void TextDisplay::setText(const QString& text)
{
    if (text == text_)
        return;
    const QRegion changed = changedArea(text_, text);
    text_ = text;
    setAccessibleName(text_);
    update(changed);
}

void TextDisplay::setAlignment(Qt::Alignment alignment)
{
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    update();
}

QRegion TextDisplay::changedArea(const QString& from, const QString& to) const
{
    const bool oneLine = !from.contains(QLatin1Char('\n')) && !to.contains(QLatin1Char('\n'));
    if (!oneLine)
        return rect();
    const std::vector<qreal> before = characterEdges(from, font());
    const std::vector<qreal> after = characterEdges(to, font());

    // Where a line of `width` starts, as drawText places it in the label.
    const QRectF area = rect();
    const auto lineStart = [&](qreal width) {
        if (alignment_ & Qt::AlignLeft)
            return area.left();
        if (alignment_ & Qt::AlignRight)
            return area.right() + 1 - width;
        return area.left() + (area.width() - width) / 2;
    };
    const QFontMetricsF metrics(font());
    qreal top = area.top() + (area.height() - metrics.height()) / 2;
    if (alignment_ & Qt::AlignTop)
        top = area.top();
    else if (alignment_ & Qt::AlignBottom)
        top = area.bottom() + 1 - metrics.height();
    // A character's ink may reach past its advance (negative bearings, slanted faces).
    const qreal slant = font().italic() || font().style() != QFont::StyleNormal ? metrics.ascent() / 3 : 0;
    const auto span = [&](qreal left, qreal right) {
        const int x = int(std::floor(left - slant)) - InkMargin;
        const int y = int(std::floor(top)) - InkMargin;
        return QRect(x, y, int(std::ceil(right + slant)) + InkMargin - x,
                     int(std::ceil(top + metrics.height())) + InkMargin - y);
    };
    const auto inkLeft = [&](const std::vector<qreal>& edges, QChar c, size_t i) {
        return edges[i] + std::min<qreal>(0, metrics.leftBearing(c));
    };
    const auto inkRight = [&](const std::vector<qreal>& edges, QChar c, size_t i) {
        return edges[i + 1] - std::min<qreal>(0, metrics.rightBearing(c));
    };

    // Another length or width places the line elsewhere: both lines are repainted whole.
    if (from.size() != to.size() || before.back() != after.back()) {
        QRegion lines;
        for (const auto& [text, edges] : {std::pair(&from, &before), std::pair(&to, &after)}) {
            if (text->isEmpty())
                continue;
            qreal left = edges->back(), right = 0;
            for (size_t i = 0; i < size_t(text->size()); ++i) {
                left = std::min(left, inkLeft(*edges, (*text)[qsizetype(i)], i));
                right = std::max(right, inkRight(*edges, (*text)[qsizetype(i)], i));
            }
            const qreal start = lineStart(edges->back());
            lines += span(start + left, start + right);
        }
        return lines & rect();
    }

    const qreal start = lineStart(after.back());
    QRegion changed;
    for (size_t i = 0; i < size_t(to.size()); ++i) {
        const QChar a = from[qsizetype(i)], b = to[qsizetype(i)];
        if (a == b && before[i] == after[i] && before[i + 1] == after[i + 1])
            continue;
        changed += span(start + std::min(inkLeft(before, a, i), inkLeft(after, b, i)),
                        start + std::max(inkRight(before, a, i), inkRight(after, b, i)));
    }
    return changed & rect();
}

void TextDisplay::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QColor back = palette().color(QPalette::Window);
    const QColor ink = palette().color(QPalette::WindowText);
    // The background replaces what was there, transparent or not.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const bool backAway = ColorKeyTransparency::paintsAway(this, back);
    for (const QRect& r : event->region())
        p.fillRect(r, backAway ? QColor(Qt::transparent) : opaque(back));
    if (ColorKeyTransparency::paintsAway(this, ink)) {
        p.setPen(Qt::transparent); // cuts the text out of the background
    } else {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(ink);
    }
    p.setFont(font());
    p.drawText(rect(), int(alignment_), text_);
}
