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

#include "platform/MessageBox.h"
#include "support/RecordingCuePlayer.h"
#include "support/TempDir.h"
#include "ui/Unit1.h"

struct Message {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
};

// Runs `step` on the modal dialog of type T as soon as it is up. Call it before the command that
// opens the dialog. The step must close the dialog; one it leaves open fails the test and is closed.
template <typename T>
void WhenModal(std::function<void(T&)> step)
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

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QApplication::setApplicationDisplayName(QStringLiteral("Tavrin"));
        SetMessageSink([this](const QString& caption, const QString& text, QMessageBox::Icon icon) {
            messages.push_back({caption, text, icon});
        });
    }
    void TearDown() override
    {
        form.reset();
        SetMessageSink({});
    }

    // set.ini as Windows writes it: CRLF lines under [set].
    void WriteIni(const std::vector<std::string>& lines)
    {
        std::string text = "[set]\r\n";
        for (const auto& line : lines)
            text += line + "\r\n";
        TempDir::WriteBytes(IniPath(), text);
    }
    std::filesystem::path IniPath() const { return dir.path() / "set.ini"; }
    std::string IniBytes() const { return TempDir::ReadBytes(IniPath()); }
    bool IniHasLine(const std::string& line) const
    {
        return ("\n" + IniBytes()).find("\n" + line + "\r\n") != std::string::npos;
    }

    // Creates and shows the main window as the program does.
    TFrmMain& Open()
    {
        form = std::make_unique<TFrmMain>(dir.path(), cues);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return *form;
    }

    TempDir dir;
    RecordingCuePlayer cues;
    std::vector<Message> messages;
    std::unique_ptr<TFrmMain> form;
};

// Types `text` key by key, also characters no key of a US keyboard makes.
inline void Type(QWidget* widget, const QString& text)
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
inline void Retype(QWidget* edit, const QString& text)
{
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    Type(edit, text);
}
