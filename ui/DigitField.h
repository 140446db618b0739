// Number fields of the dialogs: typed characters go through the form's key handler, pasted or
// dropped text through a digits-only validator, and the whole text is selected on entry.
#pragma once

#include <QChar>
#include <QObject>
#include <functional>

class QLineEdit;

// The form's handler gets each typed character and clears it (QChar()) to drop it.
using KeyPressHandler = std::function<void(QChar& key)>;

class DigitField : public QObject {
    Q_OBJECT
public:
    // Installs itself on `edit` and is owned by it.
    DigitField(QLineEdit* edit, KeyPressHandler keyPress);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectOnEntry(Qt::FocusReason reason);

    QLineEdit* edit_;
    KeyPressHandler keyPress_;
    bool focusedSinceShown_ = false;
};

// The key rule shared by the number fields: drops the key unless tavrin::passesDigitKey lets it through.
void filterDigitKey(QChar& key);
