// The application object and the one place where escaping exceptions are reported.
#include "Application.h"

#include <QLibraryInfo>
#include <QtGlobal>

#include "ProgramIcon.h"

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // qtbase alone (136 KB, mapped, not read): the qt_zh_CN catalogue would pull in every module's.
    if (qtWords_.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtWords_);
    // Every window without an icon of its own shows this one: the main window, the dialogs, the boxes.
    setWindowIcon(programIcon());
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException();
        // The handler stopped at its failing step; the event counts as dealt with.
        return true;
    }
}

void reportCurrentException()
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    QString message;
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    // A failure while reporting must not escape notify: Qt would end the program.
    try {
        showErrorReport(message);
    } catch (...) {
        qWarning("Tavrin: error report failed for: %s", qUtf8Printable(message));
    }
}
