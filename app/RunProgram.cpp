// RunProgram: the application, the cue player and the main window.
#include "app/RunProgram.h"

#include <QByteArray>
#include <cstdlib>
#include <cstring>

#include "core/ProgramDir.h"
#include "core/SettingsFile.h"
#include "platform/Application.h"
#include "platform/FontSubstitutes.h"
#include "platform/QuitSignals.h"
#include "platform/SoundCuePlayer.h"
#include "ui/MainWindow.h"

namespace {

bool PlatformChosen(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

// Wayland lets a client neither stay on top nor place itself: go through XWayland when it is there.
void PreferX11UnderWayland(int argc, char** argv)
{
    const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY") && !PlatformChosen(argc, argv))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}

} // namespace

int RunProgram(int argc, char** argv, const std::function<void(MainWindow&)>& beforeShow)
{
    PreferX11UnderWayland(argc, argv);

    Application app(argc, argv);
    // The application title (message box captions). Only the name is set: a display name
    // would be appended to every window caption by Qt.
    QApplication::setApplicationName(QStringLiteral("Tavrin"));
    QApplication::setApplicationVersion(QStringLiteral("1.1.0.0"));
    // The stored font names are Windows ones ("宋体"): draw them in the nearest installed faces.
    InstallFontSubstitutes();

    const std::filesystem::path programDir = tavrin::ProgramDir();
    SoundCuePlayer player(programDir);
    MainWindow window(tavrin::SettingsFile::PathIn(programDir), player);
    if (beforeShow)
        beforeShow(window);
    // A logout, `kill` or Ctrl+C saves the settings as 退出 does.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::QuitRequested, &window, &MainWindow::closeOnRequest);
    window.show();
    return app.exec();
}
