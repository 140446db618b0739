#include "DigitField.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "core/DigitKey.h"

DigitField::DigitField(QLineEdit* edit, KeyPressHandler keyPress)
    : QObject(edit), edit_(edit), keyPress_(std::move(keyPress))
{
    // Typing is judged key by key below; this catches what arrives whole (paste, drop, input method).
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->installEventFilter(this);
}

bool DigitField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_)
        return false;
    if (event->type() == QEvent::Show)
        focusedSinceShown_ = false;
    if (event->type() == QEvent::FocusIn)
        selectOnEntry(static_cast<QFocusEvent*>(event)->reason());
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);

    // A single-line field does nothing with Enter; it must not press the dialog's default button.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        QChar cr(13);
        keyPress_(cr);
        return true;
    }

    // Only typed characters are judged; editing keys, Tab, Escape and shortcuts keep their usual meaning.
    const QString text = key->text();
    if (text.size() != 1 || !text[0].isPrint()
        || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    QChar typed = text[0];
    keyPress_(typed);
    if (typed == text[0])
        return false;
    if (!typed.isNull())
        edit_->insert(typed);
    return true;
}

// Typing into a field just entered replaces its value. Entry is Tab, Shift+Tab or a shortcut (as
// QLineEdit has it) or the first focus since the dialog opened; the dialog getting the focus back
// from another window is none and leaves the cursor, and a click places it.
void DigitField::selectOnEntry(Qt::FocusReason reason)
{
    const bool opening = reason == Qt::ActiveWindowFocusReason && !focusedSinceShown_;
    focusedSinceShown_ = true;
    if (opening || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::ShortcutFocusReason)
        edit_->selectAll();
}

void filterDigitKey(QChar& key)
{
    if (!tavrin::passesDigitKey(key.unicode()))
        key = QChar();
}
