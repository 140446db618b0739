// LED dot-matrix text display: 5x7 dot characters for digits, ":" and "-".
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include "CountdownDisplay.h"

// Draws Caption as dot-matrix characters (one dot gap between them), lit dots in segOnColor,
// unlit in segOffColor, on BackColor, with a dot size that follows the control's height as far
// as its width holds the whole caption.
// Any other character is a blank cell. Repaints only when something it shows changes, and a
// caption of the same length only in the character cells that change.
class LedDisplay : public CountdownDisplay {
    Q_OBJECT
public:
    enum class Border { None, Flat };

    explicit LedDisplay(QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    QColor segOnColor() const { return segOn_; }
    void setSegOnColor(const QColor& c);
    QColor segOffColor() const { return segOff_; }
    void setSegOffColor(const QColor& c);
    QColor backColor() const { return back_; }
    void setBackColor(const QColor& c);
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment a);
    Border borderOuter() const { return border_; }
    void setBorderOuter(Border b);

    // Where the dot at `column` (0-4), `row` (0-6) of character `index` of Caption is drawn,
    // in logical pixels; a dot fills the square less the gap to its neighbours.
    QRect dotRect(int index, int column, int row) const;
    // The cell of character `index`: its 5 by 7 dots.
    QRect cellRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Sets a shown property; repaints only when it changed, and says whether it did.
    template <typename T>
    bool changeShown(T& field, const T& value)
    {
        if (field == value)
            return false;
        field = value;
        update();
        return true;
    }

    struct Layout {
        int pitch = 1; // distance between dot centres
        int dot = 1;   // side of a dot
        QPoint origin; // top-left of the first dot
    };
    Layout computeLayout() const;

    QString caption_ = QStringLiteral("00");
    QColor segOn_ = Qt::red;
    QColor segOff_ = Qt::black;
    QColor back_ = Qt::black;
    Qt::Alignment alignment_ = Qt::AlignCenter;
    Border border_ = Border::None;
};
