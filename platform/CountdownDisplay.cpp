// CountdownDisplay: the displays' double-click and mouse-move signals.
#include "CountdownDisplay.h"

#include <QMouseEvent>

void CountdownDisplay::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    // The base class treats the second press as an ordinary one, calling mousePressEvent.
    QWidget::mouseDoubleClickEvent(event);
}

void CountdownDisplay::mouseMoveEvent(QMouseEvent* event)
{
    // The event lives only during this call, so slots must be connected directly, never queued.
    emit mouseMoved(event);
    QWidget::mouseMoveEvent(event);
}
