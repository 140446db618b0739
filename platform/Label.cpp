// TLabel: QLabel that reports double-clicks and mouse moves as the form's handlers expect.
#include "Label.h"

#include <QMouseEvent>

void TLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit DblClick();
    QLabel::mouseDoubleClickEvent(event);
}

void TLabel::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMove(event);
    QLabel::mouseMoveEvent(event);
}
