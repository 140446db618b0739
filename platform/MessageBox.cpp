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

MessageSink& Sink()
{
    static MessageSink sink;
    return sink;
}

// False once the display the program ran on has gone (its X connection broken, no screen left):
// a box would show nowhere and wait for an answer that cannot come.
bool DisplayRemains()
{
    if (QGuiApplication::screens().isEmpty())
        return false;
    xcb_connection_t* connection = X11Connection();
    return !connection || !xcb_connection_has_error(connection);
}

bool IsOwnerKind(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return window->isVisible() && (type == Qt::Window || type == Qt::Dialog);
}

// The window a box belongs to: the open dialog, else the active window, else the program's
// visible window (a tick can fail while another program has the focus). None before any shows.
QWidget* BoxOwner()
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && IsOwnerKind(modal))
        return modal;
    if (QWidget* active = QApplication::activeWindow(); active && IsOwnerKind(active))
        return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (IsOwnerKind(window) && window->windowType() == Qt::Window)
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
        SetFixedDialogFrame(this);
        constexpr int TitleBarItems = 5; // the window's icon and up to four buttons
        const int width =
            QFontMetrics(TitleFont()).horizontalAdvance(caption) + TitleBarItems * GuessedTitleBarHeight();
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
        PlaceOnOwner(this, owner);
    }
};

} // namespace

void ShowMessage(const QString& caption, const QString& text, QMessageBox::Icon icon)
{
    if (Sink()) {
        Sink()(caption, text, icon);
        return;
    }
    if (!DisplayRemains()) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
        return;
    }
    // Transient for its owner, so it stays above it, also above a window that stays on top of others.
    OwnedMessageBox box(icon, caption, text, BoxOwner());
    // The box takes the focus even when its owner did not have it.
    QTimer::singleShot(0, &box, [&box] {
        box.activateWindow();
        box.raise();
    });
    box.exec();
}

void ShowErrorReport(const QString& message)
{
    // applicationDisplayName is the title the program set, or its name when it set none.
    const std::string text = tavrin::ErrorReportText(message.toStdString());
    ShowMessage(QGuiApplication::applicationDisplayName(), QString::fromStdString(text),
                QMessageBox::Critical);
}

void SetMessageSink(MessageSink sink)
{
    Sink() = std::move(sink);
}
