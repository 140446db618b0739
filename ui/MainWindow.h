// The main window: the always-on-top countdown window, its commands, keys and modes.
//
// MainWindow binds plain logic to its controls:
//   core/Countdown      loads the countdown and says what each tick shows, plays and stops;
//   core/Appearance     reads the size, font and colours at start and writes them at close;
//   core/SettingsFile   is opened for each burst of reads or writes of set.ini;
//   tavrin::CuePlayer   plays the cues (the real one is SoundCuePlayer);
//   TickTimer           delivers the one-second ticks;
//   WindowOuterSize     keeps the framed window's outer size, also while borderless.
#pragma once

#include <QAction>
#include <QColor>
#include <QMenu>
#include <QSize>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <string_view>

#include "core/ColorText.h"
#include "core/Countdown.h"
#include "core/Cues.h"
#include "core/SettingsFile.h"
#include "platform/TextDisplay.h"
#include "platform/LedDisplay.h"
#include "platform/TickTimer.h"

class TimeDialog;
class WindowOuterSize;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // settingsFile is the set.ini it reads and writes (empty when none can be found).
    MainWindow(std::filesystem::path settingsFile, tavrin::CuePlayer& player, QWidget* parent = nullptr);
    ~MainWindow() override;

    std::filesystem::path settingsPath() const { return settingsFile_; }

    // The two displays share the client area; one of them is shown.
    TextDisplay* textDisplay = nullptr;
    LedDisplay* ledDisplay = nullptr;
    TickTimer* tickTimer = nullptr;
    QMenu* contextMenu = nullptr;
    QAction* startAction = nullptr;       // 开始倒时 F1
    QAction* pauseAction = nullptr;       // 暂停倒时 F2
    QAction* resetAction = nullptr;       // 复位计时 F3
    QAction* editTimeAction = nullptr;    // 设置时间
    QAction* editFontAction = nullptr;    // 设置字体
    QAction* borderlessAction = nullptr;  // 无边框
    QAction* transparentAction = nullptr; // 窗口透明
    QAction* menuSeparator = nullptr;
    QAction* quitAction = nullptr;        // 退出

    // What the countdown, the commands and the dialogs share.
    tavrin::CountdownState countdown;

    // The window's state as the handlers see it.
    // The shown time is textDisplay's text; setting it gives ledDisplay the same caption.
    QString displayText() const;
    void setDisplayText(const QString& text);
    // The window's colour, which textDisplay is painted in too.
    QColor windowColor() const;
    void setWindowColor(const QColor& color);
    // textDisplay's font colour.
    QColor textColor() const;
    void setTextColor(const QColor& color);
    // ledDisplay's background as the settings hold it: a system colour or a value with a high byte
    // stays what it was read (or picked) as, so the close writes back the same text.
    tavrin::ColorValue backColorValue() const { return backColorValue_; }
    void setBackColorValue(tavrin::ColorValue value);
    // The framed window's outer size (platform/WindowOuterSize), also while borderless.
    // A size set is held between a small minimum and the screen's size (tavrin::FitWindowSize).
    QSize outerSize() const;
    void setOuterSize(QSize size);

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
    void buildControls();
    void buildMenu();
    void readSettings();
    // At start: the window's usual place, or, when `stored` was held to the screen, the nearest
    // place where the whole framed window is on the screen (tavrin::StartPosition).
    void placeOnScreen(QSize stored);
    void writeSettings();
    void playCue(std::string_view name);
    // The colour rule of the two displays: the digits (text and lit dots) are one colour, and the
    // window, the LED's background and its unlit dots another, the LED's background.
    void setDigitColor(const QColor& color);
    void shareBackground();
    void failTick();
    void runFromConfiguredTime();
    bool reportUnusableSettings(const tavrin::SettingsFile& file);
    void closeAfterDialogs();

    std::filesystem::path settingsFile_;
    tavrin::CuePlayer& player_;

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
