#include "ColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/QtColors.h"

TColorSwatch::TColorSwatch(QWidget* parent) : QLabel(parent) {}

void TColorSwatch::SetColor(tavrin::ColorValue color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void TColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), ToQColor(color_));
}

void TColorSwatch::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

// A click is a left press and release on the block, as with a button.
void TColorSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    if (rect().contains(event->position().toPoint()))
        emit Click();
}
