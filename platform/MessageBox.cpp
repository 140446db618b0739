// Message boxes and the default error report.
#include "MessageBox.h"

#include <QGuiApplication>

#include "core/ErrorText.h"

namespace {
MessageSink& Sink()
{
    static MessageSink sink;
    return sink;
}
} // namespace

void ShowMessage(const QString& caption, const QString& text, QMessageBox::Icon icon)
{
    if (Sink()) {
        Sink()(caption, text, icon);
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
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
