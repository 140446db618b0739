// ColorKeyTransparency: the window mask made from the rendered window and kept up to date.
#include "ColorKeyTransparency.h"

#include <QEvent>
#include <QWidget>

#include "ColorKeyMask.h"

ColorKeyTransparency& ColorKeyTransparency::Of(QWidget* window)
{
    window = window->window();
    auto* found = window->findChild<ColorKeyTransparency*>(QString(), Qt::FindDirectChildrenOnly);
    return found ? *found : *new ColorKeyTransparency(window);
}

ColorKeyTransparency::ColorKeyTransparency(QWidget* window) : QObject(window), window_(window)
{
    window_->installEventFilter(this);
}

void ColorKeyTransparency::SetKey(const QColor& key)
{
    const QColor opaque = key.toRgb();
    if (opaque == key_)
        return;
    key_ = opaque;
    maskedFrom_ = {};
    if (enabled_)
        UpdateMask();
}

void ColorKeyTransparency::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    maskedFrom_ = {};
    if (enabled_)
        UpdateMask();
    else
        window_->clearMask();
}

void ColorKeyTransparency::UpdateMask()
{
    if (!enabled_)
        return;
    const qreal dpr = window_->devicePixelRatioF();
    QImage rendered(window_->size() * dpr, QImage::Format_RGB32);
    rendered.setDevicePixelRatio(dpr);
    // What no widget paints counts as background.
    rendered.fill(key_);
    window_->render(&rendered, QPoint(), QRegion(),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    if (rendered == maskedFrom_)
        return;
    QRegion region = OpaqueRegion(rendered, key_);
    // An empty mask would mean no mask, the whole window; a spot outside it hides it all.
    if (region.isEmpty())
        region = QRegion(-1, -1, 1, 1);
    window_->setMask(region);
    maskedFrom_ = std::move(rendered);
}

bool ColorKeyTransparency::eventFilter(QObject* watched, QEvent* event)
{
    if (enabled_ && watched == window_) {
        switch (event->type()) {
        case QEvent::UpdateRequest:
            // Something in the window is about to be repainted: its shape may change with it.
            UpdateMask();
            break;
        case QEvent::Resize:
            // The controls take their new size after this event; the repaint that follows
            // rebuilds the mask from the new layout.
            window_->update();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
