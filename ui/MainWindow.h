// The main window: the always-on-top countdown window, its commands, keys and modes.
//
// MainWindow binds plain logic and platform helpers to its controls:
//   core/Countdown        owns the countdown (what is shown, its length, reminder and colours) and
//                         says in one step what each command and tick does; applyStep shows it;
//   core/CountdownKeys    reads the configured length, reminder and LED choice at each reload;
//   core/Appearance       reads the size, font and colours at start and writes them at close;
//   core/SettingsFile     is opened for each burst of reads or writes of set.ini;
//   tavrin::CuePlayer     plays the cues (the real one is SoundCuePlayer);
//   TickTimer             delivers the one-second ticks; its enabled() is the running state;
//   TextDisplay, LedDisplay  the two displays sharing the client area, one of them shown;
//   WindowOuterSize       keeps the framed window's outer size, also while borderless;
//   ColorKeyTransparency  the see-through mode (窗口透明);
//   WindowDrag, WindowFrame  the drag by a display and the borderless mode (无边框);
//   MessageBox, ErrorReport  the time error box and the report of a failed step (platform/Application).
// Tests reach the private controls through MainWindowParts (tests/ui/main_window_parts.h).
#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QWidget>
#include <filesystem>

#include "core/ColorText.h"
#include "core/Countdown.h"
#include "core/GivenLength.h"

namespace tavrin {
class SettingsFile;
}

class LedDisplay;
class QAction;
class QMenu;
class TextDisplay;
class TickTimer;
class TimeDialog;
class WindowOuterSize;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // settingsFile is set.ini (empty when none can be found), read at start and at each reload,
    // written at the close.
    MainWindow(std::filesystem::path settingsFile, tavrin::CuePlayer& player, QWidget* parent = nullptr);
    ~MainWindow() override;

    std::filesystem::path settingsPath() const { return settingsFile_; }

    // What the window shows.
    // The shown time, the same on both displays.
    QString displayText() const;
    // The window's colour, which the text display is painted in too.
    QColor windowColor() const;
    // The text display's font colour.
    QColor textColor() const;
    // The LED display's background as the settings hold it: a system colour or a value with a high
    // byte stays what it was read (or picked) as, so the close writes back the same text.
    tavrin::ColorValue backColorValue() const { return backColorValue_; }
    // The framed window's outer size (platform/WindowOuterSize), also while borderless.
    QSize outerSize() const;

    // A length given for this run (the command line's): it stands in for set.ini's at every
    // reload until the time dialog saves new values, and the countdown starts at the first showing.
    void countGivenLength(tavrin::GivenLength given);

public slots:
    // The key handler, on the release of a key, with its Windows virtual-key code.
    void keyUp(int virtualKey);
    void loadCountdown();
    void tick();

    void start();
    void pause();
    void reset();
    void editTime(); // ui/MainWindowDialogs.cpp
    void editFont(); // ui/MainWindowDialogs.cpp
    void toggleBorderless();
    void toggleTransparent();
    void quit();
    // Ending the program from outside (a signal, a logout): open dialogs are closed as by 取消,
    // the close's writes are made at once, and the window closes as through 退出 once the
    // dialogs' handlers have returned.
    void closeOnRequest();
    void prepareMenu();
    void toggleRunning(); // the displays' double-click
    void dragWindow(QMouseEvent* event);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend struct MainWindowParts;

    void buildControls();
    void buildMenu();
    void readSettings();
    // At start: the window's usual place, or, when `stored` was held to the screen, the nearest
    // place where the whole framed window is on the screen (tavrin::startPosition).
    void placeOnScreen(QSize stored);
    void writeSettings();
    bool reportUnusableSettings(const tavrin::SettingsFile& file);
    void closeAfterDialogs();

    // Shows what the countdown said, in the order CountdownStep gives; a Fault is thrown on to
    // the error report once what comes before it is shown.
    void applyStep(const tavrin::CountdownStep& step);
    void setDisplayText(const QString& text);
    void setWindowColor(const QColor& color);
    void setTextColor(const QColor& color);
    void setBackColorValue(tavrin::ColorValue value);
    // A size set is held between a small minimum and the screen's size (tavrin::fitWindowSize).
    void setOuterSize(QSize size);
    // The colour rule of the two displays: the digits (text and lit dots) are one colour, and the
    // window, the LED's background and its unlit dots another, the LED's background.
    void setDigitColor(const QColor& color);
    void shareBackground();

    std::filesystem::path settingsFile_;
    tavrin::CuePlayer& player_;
    tavrin::GivenLength given_;
    tavrin::Countdown countdown_;

    TextDisplay* textDisplay_ = nullptr;
    LedDisplay* ledDisplay_ = nullptr;
    TickTimer* tickTimer_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QAction* startAction_ = nullptr;       // 开始倒时 F1
    QAction* pauseAction_ = nullptr;       // 暂停倒时 F2
    QAction* resetAction_ = nullptr;       // 复位计时 F3
    QAction* editTimeAction_ = nullptr;    // 设置时间
    QAction* editFontAction_ = nullptr;    // 设置字体
    QAction* borderlessAction_ = nullptr;  // 无边框
    QAction* transparentAction_ = nullptr; // 窗口透明
    QAction* menuSeparator_ = nullptr;
    QAction* quitAction_ = nullptr;        // 退出

    bool shownOnce_ = false; // the countdown is loaded on the first showing only
    tavrin::ColorValue backColorValue_ = 0; // clBlack, ledDisplay's designed background
    bool unusableReported_ = false; // an unusable set.ini is reported once per run
    // The close's writes have begun since the window was last shown (at a close, or at a request
    // to end the program): a later request only ends the program, and they are not made again.
    bool closeBegun_ = false;
    // The time dialog of the latest opening; the next opening replaces it.
    TimeDialog* timeDialog_ = nullptr;
    WindowOuterSize* outerSize_ = nullptr; // attached to this window, owned by it
};
