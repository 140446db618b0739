// RunProgram: the command line, then the application, the cue player and the main window.
#include "app/RunProgram.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/CommandLine.h"
#include "core/ProgramDir.h"
#include "core/SettingsFile.h"
#include "core/SettingsLocation.h"
#include "platform/MessageBox.h"
#include "platform/Application.h"
#include "platform/FontSubstitutes.h"
#include "platform/QuitSignals.h"
#include "platform/SoundCuePlayer.h"
#include "ui/MainWindow.h"

namespace {

// The one place the version is spelt: --version and the application's own version.
constexpr std::string_view kVersion = "1.1.0.0";

// The exit status of a command line that names something it cannot be.
constexpr int kBadArgumentStatus = 2;

void print(std::FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

// Wayland lets a client neither stay on top nor place itself: go through XWayland when it is
// there, unless the user chose a platform (QT_QPA_PLATFORM or -platform).
void preferX11UnderWayland(bool platformChosen)
{
    const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY") && !platformChosen
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}

// The window for this run; `given` holds the length and the reminder the command line asked for.
int runWindow(int argc, char** argv, const tavrin::CommandLineOptions& given,
              const std::function<void(MainWindow&)>& beforeShow)
{
    preferX11UnderWayland(given.PlatformChosen);

    Application app(argc, argv);
    // The application title (message box captions). Only the name is set: a display name
    // would be appended to every window caption by Qt.
    QApplication::setApplicationName(QStringLiteral("Tavrin"));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion.data(), static_cast<qsizetype>(kVersion.size())));
    // The stored font names are Windows ones ("宋体"): draw them in the nearest installed faces.
    installFontSubstitutes();

    // An installed program keeps set.ini per user, started from the one beside the executable.
    const std::filesystem::path programDir = tavrin::programDir();
    const tavrin::SettingsLocation settings = tavrin::currentSettingsLocation(programDir);
    if (!settings.seed.empty())
        tavrin::SettingsFile::createFolderOnWrite(settings.file.parent_path());
    if (const auto why = tavrin::startUserSettings(settings))
        showErrorReport(QString::fromStdString(*why));

    SoundCuePlayer player(programDir);
    MainWindow window(settings.file, player);
    if (given.LengthSeconds)
        window.countGivenLength({*given.LengthSeconds, given.ReminderSeconds});
    if (beforeShow)
        beforeShow(window);
    // A logout, `kill` or Ctrl+C saves the settings as 退出 does.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &window, &MainWindow::closeOnRequest);
    window.show();
    return app.exec();
}

} // namespace

int runProgram(int argc, char** argv, const std::function<void(MainWindow&)>& beforeShow)
{
    // Read before any QApplication exists: the usage, the version and a fault need no display,
    // and end the program before it reads or writes set.ini.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const tavrin::CommandLineReading reading = tavrin::readCommandLine(arguments);
    if (!reading.Error.empty()) {
        print(stderr, reading.Error + "\n" + std::string(tavrin::helpHint()) + "\n");
        return kBadArgumentStatus;
    }
    if (reading.Options.Help) {
        print(stdout, tavrin::usageText());
        return 0;
    }
    if (reading.Options.Version) {
        print(stdout, "Tavrin " + std::string(kVersion) + "\n");
        return 0;
    }
    return runWindow(argc, argv, reading.Options, beforeShow);
}
