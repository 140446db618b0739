// What the two countdown displays share: the pointer signals the main window binds to.
#pragma once

#include <QWidget>

class QMouseEvent;

// A display the window is started, paused and dragged through: a left double-click raises
// doubleClicked, every mouse move raises mouseMoved. The middle and right buttons keep their own
// meanings (the right one opens the menu), so their double-clicks raise nothing.
class CountdownDisplay : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void doubleClicked(); // left button only
    void mouseMoved(QMouseEvent* event);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
