// A text label that raises double-click and mouse-move like any control.
#pragma once

#include <QLabel>

class TLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void DblClick(); // left button only
    void MouseMove(QMouseEvent* event);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
