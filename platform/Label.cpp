// TLabel: QLabel that reports double-clicks and mouse moves as the form's handlers expect.
#include "Label.h"

#include <QMouseEvent>

void TLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The middle and right buttons have their own meanings (the right one opens the menu).
    if (event->button() == Qt::LeftButton)
        emit DblClick();
    QLabel::mouseDoubleClickEvent(event);
}

void TLabel::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMove(event);
    QLabel::mouseMoveEvent(event);
}
