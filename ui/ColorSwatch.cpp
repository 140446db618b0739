// ColorSwatch: a filled block that keeps the stored colour value and is clicked to pick another.
#include "ColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/QtColors.h"

ColorSwatch::ColorSwatch(QWidget* parent) : QLabel(parent) {}

void ColorSwatch::setColor(tavrin::ColorValue color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), toQColor(color_));
}

void ColorSwatch::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

// A click is a left press and release on the block, as with a button.
void ColorSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}
