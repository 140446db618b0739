// Colour-key transparency of a top-level window, as a window mask that works with and without a compositor.
#pragma once

#include <QColor>
#include <QImage>
#include <QObject>

class QWidget;

// While enabled, every pixel the window shows in exactly the key colour is cut out of it: the
// desktop shows through and clicks there go to whatever is below. The mask is rebuilt from the
// rendered window before each repaint, so it follows whatever the window draws (a new text, a
// resize, a font or colour change, another display); while disabled nothing is done at all.
class ColorKeyTransparency : public QObject {
    Q_OBJECT
public:
    // The transparency of `window`'s top-level window, made on first use and owned by it.
    static ColorKeyTransparency& Of(QWidget* window);

    QColor Key() const { return key_; }
    // A new key takes effect at once while enabled.
    void SetKey(const QColor& key);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Builds the mask from what the window shows now; done by itself before every repaint.
    void UpdateMask();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ColorKeyTransparency(QWidget* window);

    QWidget* window_;
    QColor key_ = Qt::black;
    bool enabled_ = false;
    QImage maskedFrom_; // the rendering the current mask was made from; an equal one needs no new mask
};
