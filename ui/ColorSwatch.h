// A colour block: a label without text filled with its colour, clicked to pick another.
#pragma once

#include <QLabel>

#include "core/ColorText.h"

class ColorSwatch : public QLabel {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent = nullptr);

    // Kept as the stored value, so system colours and identifiers survive a round trip.
    tavrin::ColorValue color() const { return color_; }
    void setColor(tavrin::ColorValue color);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    tavrin::ColorValue color_ = 0;
};
