// The text display: a line of text that raises double-click and mouse-move like any control.
#pragma once

#include <QRegion>
#include <QString>
#include <QWidget>

// Draws its text in the palette's WindowText colour on its Window colour, in its font, placed
// by its alignment. A new text repaints only the characters that it changes where the others
// keep their places (a countdown's next second redraws one digit, not the whole window).
class TextDisplay : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit TextDisplay(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);

    // The part of the label that differs between showing `from` and showing `to`.
    QRegion ChangedArea(const QString& from, const QString& to) const;

signals:
    void doubleClicked(); // left button only
    void mouseMoved(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString text_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
};
