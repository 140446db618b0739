#include "DialogButtons.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// Enter on a focused button presses it, as Space does; Qt leaves that to default buttons.
class EnterPressesFocusedButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* button = static_cast<QPushButton*>(watched);
        if (button->isEnabled())
            button->click();
        return true;
    }
};

} // namespace

void makeNoButtonDefault(QDialog* dialog)
{
    auto* enter = new EnterPressesFocusedButton(dialog);
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->window() != dialog)
            continue; // a child dialog's own, such as the colour picker's
        // An auto-default button becomes the default when it takes the focus, and the first one
        // becomes the dialog's default when it is shown.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(enter);
    }
}
