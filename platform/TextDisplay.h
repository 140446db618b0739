// The text display: a line of text, drawn so that a new second repaints only what it changes.
#pragma once

#include <QRegion>
#include <QString>
#include "CountdownDisplay.h"

// Draws its text in the palette's WindowText colour on its Window colour, in its font, placed
// by its alignment. A new text repaints only the characters that it changes where the others
// keep their places (a countdown's next second redraws one digit, not the whole window).
class TextDisplay : public CountdownDisplay {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit TextDisplay(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);

    // The part of the label that differs between showing `from` and showing `to`.
    QRegion changedArea(const QString& from, const QString& to) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
};
