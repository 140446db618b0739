// setFixedDialogFrame: the flags, the fixed size at the first showing, and minimising undone.
#include "FixedDialogFrame.h"
#include "FrameOnScreen.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <vector>

namespace {

class FixedDialogFrame : public QObject {
public:
    explicit FixedDialogFrame(QDialog* dialog) : QObject(dialog), dialog_(dialog)
    {
        dialog_->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                                | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        dialog_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dialog_) {
            if (event->type() == QEvent::Show && !event->spontaneous()) {
                // Before the window maps, so the window manager sees a fixed size from the start.
                if (!sized_) {
                    sized_ = true;
                    dialog_->setFixedSize(dialog_->size());
                }
                // Placed here, the dialog is moved: QDialog's own placing does not run.
                placeOnOwner(dialog_, dialog_->parentWidget());
            } else if (event->type() == QEvent::WindowStateChange && dialog_->isMinimized()) {
                // After the state change has run its course.
                QTimer::singleShot(0, this, &FixedDialogFrame::bringBack);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The dialog and every window it belongs to, the outermost first so the dialog ends on top.
    void bringBack()
    {
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* w = dialog_; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
            windows.insert(windows.begin(), w);
        for (const QPointer<QWidget>& w : windows)
            if (w && w->isMinimized())
                w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        if (dialog_->isVisible())
            dialog_->activateWindow();
    }

    QDialog* dialog_;
    bool sized_ = false;
};

} // namespace

void setFixedDialogFrame(QDialog* dialog)
{
    new FixedDialogFrame(dialog);
}
