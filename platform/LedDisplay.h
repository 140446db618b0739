// LED dot-matrix text display: 5x7 dot characters for digits, ":" and "-".
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// Draws Caption as dot-matrix characters (one dot gap between them), lit dots in SegOnColor,
// unlit in SegOffColor, on BackColor, with a dot size that follows the control's height.
// Any other character is a blank cell. Repaints only when something it shows changes.
class TRzLEDDisplay : public QWidget {
    Q_OBJECT
public:
    enum class Border { None, Flat };

    explicit TRzLEDDisplay(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    QColor SegOnColor() const { return segOn_; }
    void SetSegOnColor(const QColor& c);
    QColor SegOffColor() const { return segOff_; }
    void SetSegOffColor(const QColor& c);
    QColor BackColor() const { return back_; }
    void SetBackColor(const QColor& c);
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment a);
    Border BorderOuter() const { return border_; }
    void SetBorderOuter(Border b);

signals:
    void DblClick();
    void MouseMove(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString caption_ = QStringLiteral("00");
    QColor segOn_ = Qt::red;
    QColor segOff_ = Qt::black;
    QColor back_ = Qt::black;
    Qt::Alignment alignment_ = Qt::AlignCenter;
    Border border_ = Border::None;
};
