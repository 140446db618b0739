// Every message box of the program passes through here, so tests can record instead of blocking.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

using MessageSink = std::function<void(const QString& caption, const QString& text, QMessageBox::Icon icon)>;

// Modal box with an OK button; or, when a sink is set, a call to the sink. The box belongs to
// the window that is active (the open dialog, else the program's window): it stays above that
// window, opens centred on it and takes the focus. With no display left to show it (the X
// connection broken), "caption: text" goes to standard error instead.
void showMessage(const QString& caption, const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon);

// The default error report: application title as caption, error icon, the message with the
// full stop rule of ErrorReportText.
void showErrorReport(const QString& message);

// Replaces the real boxes; an empty sink restores them.
void setMessageSink(MessageSink sink);
