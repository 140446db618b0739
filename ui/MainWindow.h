// The main form: the always-on-top countdown window, its commands, keys and modes.
//
// MainWindow binds plain logic to its controls:
//   core/Countdown      loads the countdown and says what each tick shows, plays and stops;
//   core/SettingsFile   is opened for each burst of reads or writes of set.ini;
//   tavrin::CuePlayer   plays the cues (the real one is SoundCuePlayer);
//   TickTimer              delivers the one-second ticks.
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

class WindowOuterSize;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // programDir holds set.ini and the wave folder.
    MainWindow(std::filesystem::path programDir, tavrin::CuePlayer& player, QWidget* parent = nullptr);
    ~MainWindow() override;

    std::filesystem::path SettingsPath() const { return tavrin::SettingsFile::PathIn(programDir_); }

    // Controls, named as designed.
    TextDisplay* Label_tm = nullptr;
    LedDisplay* RzLED = nullptr;
    TickTimer* tmr = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N11 = nullptr; // 开始倒时 F1
    QAction* N12 = nullptr; // 暂停倒时 F2
    QAction* N13 = nullptr; // 复位计时 F3
    QAction* N3 = nullptr;  // 设置时间
    QAction* N6 = nullptr;  // 设置字体
    QAction* N5 = nullptr;  // 无边框
    QAction* N7 = nullptr;  // 窗口透明
    QAction* N2 = nullptr;  // separator
    QAction* N4 = nullptr;  // 退出

    // The unit-level variables shared by the countdown, the commands and the dialogs.
    tavrin::CountdownState Countdown;

    // The form's properties as the handlers see them.
    // DisplayText is Label_tm's text; setting it gives RzLED the same caption.
    QString DisplayText() const;
    void SetDisplayText(const QString& text);
    // The form's colour, which Label_tm is painted in too.
    QColor Color() const;
    void SetColor(const QColor& color);
    // Label_tm's font colour.
    QColor LabelFontColour() const;
    void SetLabelFontColour(const QColor& color);
    // RzLED's background as the settings hold it: a system colour or a value with a high byte
    // stays what it was read (or picked) as, so the close writes back the same text.
    tavrin::ColorValue BackColorValue() const { return backColorValue_; }
    void SetBackColorValue(tavrin::ColorValue value);
    // The framed window's outer size (platform/WindowOuterSize), also while borderless.
    // A size set is held between a small minimum and the screen's size.
    QSize OuterSize() const;
    void SetOuterSize(QSize size);

public slots:
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormKeyUp(int key);
    void LoadCountdown();
    void tmrTimer();
    void PlayWave(std::string_view name);

    void N11Click();
    void N12Click();
    void N13Click();
    void N3Click(); // ui/MainWindowDialogs.cpp
    void N6Click(); // ui/MainWindowDialogs.cpp
    void N5Click();
    void N7Click();
    void N4Click();
    void PopupMenu1Popup();
    void Label_tmDblClick();
    void Label_tmMouseMove(QMouseEvent* event);
    void RzLEDMouseMove(QMouseEvent* event);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    void FailTick();
    void RunFromConfiguredTime();
    bool ReportUnusableSettings(const tavrin::SettingsFile& file);

    std::filesystem::path programDir_;
    tavrin::CuePlayer& player_;

    bool shownOnce_ = false; // the countdown is loaded on the first showing only
    tavrin::ColorValue backColorValue_ = 0; // clBlack, RzLED's designed background
    bool unusableReported_ = false; // an unusable set.ini is reported once per run
    WindowOuterSize* outerSize_ = nullptr;
};

// The current main form.
extern MainWindow* FrmMain;
