// Message boxes and the default error report.
#include "MessageBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QGridLayout>
#include <QScreen>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTimer>
#include <cstdio>
#include <xcb/xcb.h>

#include "FixedDialogFrame.h"
#include "FrameOnScreen.h"
#include "X11Connection.h"
#include "core/ErrorText.h"

namespace {

MessageSink& sink()
{
    static MessageSink sink;
    return sink;
}

// False once the display the program ran on has gone (its X connection broken, no screen left):
// a box would show nowhere and wait for an answer that cannot come.
bool displayRemains()
{
    if (QGuiApplication::screens().isEmpty())
        return false;
    xcb_connection_t* connection = x11Connection();
    return !connection || !xcb_connection_has_error(connection);
}

bool isOwnerKind(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return window->isVisible() && (type == Qt::Window || type == Qt::Dialog);
}

// The window a box belongs to: the open dialog, else the active window, else the program's
// visible window (a tick can fail while another program has the focus). None before any shows.
QWidget* boxOwner()
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && isOwnerKind(modal))
        return modal;
    if (QWidget* active = QApplication::activeWindow(); active && isOwnerKind(active))
        return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (isOwnerKind(window) && window->windowType() == Qt::Window)
            return window;
    return nullptr;
}

// A box with an owner: wide enough for its caption beside the icon and buttons a window
// manager puts in a title bar, and placed on its owner once it has its final size.
class OwnedMessageBox : public QMessageBox {
public:
    OwnedMessageBox(Icon icon, const QString& caption, const QString& text, QWidget* owner)
        : QMessageBox(icon, caption, QString(), Ok, owner)
    {
        // The text may carry a value or a path from outside: shown as it is, never read as HTML
        // (whose images would be loaded from any file it names). Set before the text arrives.
        setTextFormat(Qt::PlainText);
        setText(text);
        setFixedDialogFrame(this);
        constexpr int TitleBarItems = 5; // the window's icon and up to four buttons
        const int width =
            QFontMetrics(titleFont()).horizontalAdvance(caption) + TitleBarItems * guessedTitleBarHeight();
        if (auto* grid = qobject_cast<QGridLayout*>(layout()))
            grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0,
                          1, grid->columnCount());
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event); // takes its final size
        QWidget* owner = parentWidget();
        if (!owner || event->spontaneous())
            return;
        placeOnOwner(this, owner);
    }
};

} // namespace

void showMessage(const QString& caption, const QString& text, QMessageBox::Icon icon)
{
    if (sink()) {
        sink()(caption, text, icon);
        return;
    }
    if (!displayRemains()) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
        return;
    }
    // Transient for its owner, so it stays above it, also above a window that stays on top of others.
    OwnedMessageBox box(icon, caption, text, boxOwner());
    // The box takes the focus even when its owner did not have it.
    QTimer::singleShot(0, &box, [&box] {
        box.activateWindow();
        box.raise();
    });
    box.exec();
}

void showErrorReport(const QString& message)
{
    // applicationDisplayName is the title the program set, or its name when it set none.
    const std::string text = tavrin::errorReportText(message.toStdString());
    showMessage(QGuiApplication::applicationDisplayName(), QString::fromStdString(text),
                QMessageBox::Critical);
}

void setMessageSink(MessageSink replacement)
{
    sink() = std::move(replacement);
}
