// Fixture for the dialog tests: a main window in a program folder of its own, recorded message
// boxes, and a way to act on a modal dialog without blocking on its loop.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "test_main_window_fixture.h"

// A message box a test expects.
struct Message {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
};

// Runs `step` on the modal dialog of type T as soon as it is up. Call it before the command that
// opens the dialog. The step must close the dialog; one it leaves open fails the test and is closed.
template <typename T>
void whenModal(std::function<void(T&)> step)
{
    auto* poll = new QTimer(qApp);
    const QDeadlineTimer deadline(5000);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, deadline, step] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!(dialog && dialog->isVisible()) && !deadline.hasExpired())
            return;
        poll->stop();
        poll->deleteLater();
        if (!dialog) {
            ADD_FAILURE() << T::staticMetaObject.className() << " did not come up";
            return;
        }
        // Offscreen, a newly shown dialog is not made the active window as a window manager would
        // make it; without that no control gets the focus.
        QApplication::setActiveWindow(dialog);
        QPointer<T> guard(dialog);
        step(*dialog);
        if (guard && guard->isVisible()) {
            ADD_FAILURE() << T::staticMetaObject.className() << " was left open";
            guard->reject();
        }
    });
    poll->start(10);
}

class DialogTest : public MainWindowTest {
protected:
    bool iniHasLine(const std::string& line) const
    {
        return ("\n" + iniBytes()).find("\n" + line + "\r\n") != std::string::npos;
    }
};

// The two keys that confirm a default button: Return, and Enter on the keypad.
struct EnterKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
inline const EnterKey EnterKeys[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                                     {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};

// Types `text` key by key, also characters no key of a US keyboard makes.
inline void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        const int key = c.unicode() < 0x80 ? QChar(c).toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// Focuses a field, empties it and types `text` into it.
inline void retype(QWidget* edit, const QString& text)
{
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    type(edit, text);
}
