// The main form: its design, form events, countdown binding, commands and keys.
#include "MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <exception>

#include "core/ColorText.h"
#include "core/FontPoints.h"
#include "core/SettingsFile.h"
#include "platform/Application.h"
#include "platform/ColorKeyTransparency.h"
#include "platform/MessageBox.h"
#include "platform/QtColors.h"
#include "platform/WindowDrag.h"
#include "platform/WindowFrame.h"
#include "platform/WindowOuterSize.h"

MainWindow* FrmMain = nullptr;

namespace {

constexpr int VK_F1 = 112;
constexpr int VK_F2 = 113;
constexpr int VK_F3 = 114;
constexpr int VK_F10 = 121;

// The F10 caption: names the program and points nowhere else.
const QString ContactCaption = QStringLiteral("Tavrin 倒计时 V1.1 —— 意见与问题请留给 Tavrin 的维护者");

// The Windows virtual-key code the key handler tests, for the keys it cares about.
int VirtualKey(int qtKey)
{
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    return 0;
}

QString ApplicationTitle()
{
    return QGuiApplication::applicationDisplayName();
}

QColor ColourOf(const std::string& colorText)
{
    return ToQColor(tavrin::ColorFromText(colorText));
}

// Stored sizes are held to what can be shown: a window big enough to see and grab, never
// beyond the screen, and a font size the renderer can draw (tavrin::FitFontPoints).
constexpr QSize MinimumOuterSize(40, 20);

QSize FitToScreen(QSize outer, const QScreen* screen)
{
    const QSize most = screen ? screen->availableGeometry().size().expandedTo(QSize(473, 149)) : QSize(473, 149);
    return outer.expandedTo(MinimumOuterSize).boundedTo(most);
}


} // namespace

MainWindow::MainWindow(std::filesystem::path programDir, tavrin::CuePlayer& player, QWidget* parent)
    : QWidget(parent), programDir_(std::move(programDir)), player_(player)
{
    FrmMain = this;
    BuildControls();
    BuildMenu();

    // Creation goes on after a failure, which the error report shows.
    Guarded([this] { FormCreate(); });
}

MainWindow::~MainWindow()
{
    if (FrmMain == this)
        FrmMain = nullptr;
}

void MainWindow::BuildControls()
{
    setWindowTitle(QStringLiteral("Tavrin- V1.1"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The form takes the keyboard itself so that it sees every key first.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    move(290, -1);
    // Before the native window exists: see-through needs it made with an alpha channel.
    ColorKeyTransparency::Of(this);

    Label_tm = new TextDisplay(QStringLiteral("Label_tm"), this);
    Label_tm->setObjectName(QStringLiteral("Label_tm"));
    Label_tm->setAlignment(Qt::AlignCenter);
    Label_tm->setFocusPolicy(Qt::NoFocus);
    QFont font(QStringLiteral("Arial Narrow"));
    font.setBold(true);
    font.setPixelSize(67);
    Label_tm->setFont(font);

    RzLED = new LedDisplay(this);
    RzLED->setObjectName(QStringLiteral("RzLED"));
    RzLED->SetBorderOuter(LedDisplay::Border::None);
    RzLED->SetAlignment(Qt::AlignCenter);
    RzLED->SetCaption(QStringLiteral("00"));
    RzLED->SetSegOffColor(Qt::black);
    RzLED->setFocusPolicy(Qt::NoFocus);
    RzLED->setVisible(false);

    SetColor(ToQColor(0x00000080)); // clMaroon until the first load
    outerSize_ = &WindowOuterSize::Of(this);
    SetOuterSize(QSize(473, 149));

    tmr = new TickTimer(this);
    tmr->SetInterval(1000);
    tmr->SetEnabled(false);

    const auto guardedSlot = [this](void (MainWindow::*handler)()) {
        return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(tmr, &TickTimer::Timer, this, guardedSlot(&MainWindow::tmrTimer));
    connect(Label_tm, &TextDisplay::DblClick, this, guardedSlot(&MainWindow::Label_tmDblClick));
    connect(RzLED, &LedDisplay::DblClick, this, guardedSlot(&MainWindow::Label_tmDblClick));
    connect(Label_tm, &TextDisplay::MouseMove, this, [this](QMouseEvent* e) { Guarded([&] { Label_tmMouseMove(e); }); });
    connect(RzLED, &LedDisplay::MouseMove, this, [this](QMouseEvent* e) { Guarded([&] { RzLEDMouseMove(e); }); });
}

void MainWindow::BuildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    const auto item = [this](const char* name, const QString& caption, void (MainWindow::*handler)(),
                             QKeySequence shortcut = {}) {
        auto* action = PopupMenu1->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            // On the window as well, so the key works while the menu is closed.
            action->setShortcutContext(Qt::WindowShortcut);
            // One command per press; the release runs it once more through FormKeyUp.
            action->setAutoRepeat(false);
            addAction(action);
        }
        connect(action, &QAction::triggered, this, [this, action, handler] {
            // A checkable item's handler flips its own check mark: undo the menu's flip.
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
            Guarded([this, handler] { (this->*handler)(); });
        });
        return action;
    };

    N11 = item("N11", QStringLiteral("开始倒时"), &MainWindow::N11Click, QKeySequence(Qt::Key_F1));
    N12 = item("N12", QStringLiteral("暂停倒时"), &MainWindow::N12Click, QKeySequence(Qt::Key_F2));
    N13 = item("N13", QStringLiteral("复位计时"), &MainWindow::N13Click, QKeySequence(Qt::Key_F3));
    N3 = item("N3", QStringLiteral("设置时间"), &MainWindow::N3Click);
    N6 = item("N6", QStringLiteral("设置字体"), &MainWindow::N6Click);
    N5 = item("N5", QStringLiteral("无边框"), &MainWindow::N5Click);
    N7 = item("N7", QStringLiteral("窗口透明"), &MainWindow::N7Click);
    N5->setCheckable(true);
    N7->setCheckable(true);
    N2 = PopupMenu1->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    N4 = item("N4", QStringLiteral("退出"), &MainWindow::N4Click);

    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { Guarded([this] { PopupMenu1Popup(); }); });
}

// ---- Properties -------------------------------------------------------------------------

QString MainWindow::DisplayText() const
{
    return Label_tm->text();
}

void MainWindow::SetDisplayText(const QString& text)
{
    Label_tm->setText(text);
    RzLED->SetCaption(text);
}

QColor MainWindow::Color() const
{
    return palette().color(QPalette::Window);
}

void MainWindow::SetColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    // Label_tm is opaque in the form's colour.
    QPalette labelPal = Label_tm->palette();
    labelPal.setColor(QPalette::Window, color);
    Label_tm->setPalette(labelPal);
}

QColor MainWindow::LabelFontColour() const
{
    return Label_tm->palette().color(QPalette::WindowText);
}

void MainWindow::SetLabelFontColour(const QColor& color)
{
    QPalette pal = Label_tm->palette();
    pal.setColor(QPalette::WindowText, color);
    Label_tm->setPalette(pal);
}

void MainWindow::SetBackColorValue(tavrin::ColorValue value)
{
    backColorValue_ = value;
    RzLED->SetBackColor(ToQColor(value));
}

QSize MainWindow::OuterSize() const
{
    return outerSize_->OuterSize();
}

void MainWindow::SetOuterSize(QSize size)
{
    outerSize_->SetOuterSize(FitToScreen(size, screen()));
}

// ---- Form events ------------------------------------------------------------------------

// Tells, once per run, that set.ini can be neither read nor written; true when it cannot.
bool MainWindow::ReportUnusableSettings(const tavrin::SettingsFile& file)
{
    const auto why = file.Unusable();
    if (why && !unusableReported_) {
        unusableReported_ = true;
        ShowErrorReport(QString::fromStdString(*why));
    }
    return why.has_value();
}

void MainWindow::FormCreate()
{
    tavrin::SettingsFile file(SettingsPath());
    ReportUnusableSettings(file); // its reads give the defaults
    const int width = file.ReadNumber("set", "formwidth", 473);
    const int height = file.ReadNumber("set", "formheight", 149);
    SetOuterSize(QSize(width, height));

    QFont font = Label_tm->font();
    font.setPointSize(tavrin::FitFontPoints(file.ReadNumber("set", "labelfontsize", tavrin::DefaultFontPoints)));
    font.setFamily(QString::fromStdString(file.ReadText("set", "labelfontname", "宋体")));
    Label_tm->setFont(font);

    // Stored before it is converted, so an invalid text fails again in LoadCountdown.
    Countdown.LabelFontColor = file.ReadText("set", "labelfontcolor", "clLime");
    SetLabelFontColour(ColourOf(Countdown.LabelFontColor));
    Countdown.LabelFontOneColor = file.ReadText("set", "labelfontonecolor", "clred");
    SetBackColorValue(tavrin::ColorFromText(file.ReadText("set", "backcolor", "clBlack")));
}

void MainWindow::FormShow()
{
    LoadCountdown();
}

void MainWindow::FormClose()
{
    tavrin::SettingsFile file(SettingsPath());
    if (ReportUnusableSettings(file))
        return; // left as it is, as the report said
    const QSize outer = OuterSize();
    file.WriteNumber("set", "formwidth", outer.width());
    file.WriteNumber("set", "formheight", outer.height());
    const QFont font = Label_tm->font();
    file.WriteNumber("set", "labelfontsize", font.pointSize());
    file.WriteText("set", "labelfontname", font.family().toStdString());
    file.WriteText("set", "labelfontcolor", Countdown.LabelFontColor);
    file.WriteText("set", "labelfontonecolor", Countdown.LabelFontOneColor);
    file.WriteText("set", "backcolor", tavrin::ColorToText(BackColorValue()));
}

void MainWindow::FormKeyUp(int key)
{
    if (key == VK_F1)
        N11Click();
    if (key == VK_F2)
        N12Click();
    if (key == VK_F3)
        N13Click();
    if (key == VK_F10)
        setWindowTitle(ContactCaption);
}

// ---- Countdown --------------------------------------------------------------------------

void MainWindow::LoadCountdown()
{
    tavrin::LoadedCountdown loaded;
    {
        const tavrin::SettingsFile file(SettingsPath());
        loaded = tavrin::LoadCountdown(file, Countdown);
    }
    Label_tm->setVisible(!loaded.ShowLed);
    RzLED->setVisible(loaded.ShowLed);
    SetDisplayText(QString::fromStdString(loaded.DisplayText));

    // Back to the counting colour; the background is shared by both displays and the form.
    SetLabelFontColour(ColourOf(Countdown.LabelFontColor));
    RzLED->SetSegOnColor(LabelFontColour());
    SetColor(RzLED->BackColor());
    RzLED->SetSegOffColor(RzLED->BackColor());
}

void MainWindow::tmrTimer()
{
    std::string shown = DisplayText().toStdString();
    if (tavrin::IsAtOrPastEnd(shown, Countdown.MinutesMode)) {
        try {
            LoadCountdown();
        } catch (...) {
            // Otherwise every following tick would fail the same way and pile up reports.
            tmr->SetEnabled(false);
            throw;
        }
        shown = DisplayText().toStdString();
        if (tavrin::IsAtOrPastEnd(shown, Countdown.MinutesMode)) {
            tmr->SetEnabled(false);
            return;
        }
    }

    const tavrin::TickOutcome outcome = tavrin::Tick(Countdown, shown);
    SetDisplayText(QString::fromStdString(outcome.DisplayText));
    for (const tavrin::Cue cue : outcome.Cues)
        PlayWave(tavrin::CueName(cue));
    if (outcome.StopTimer)
        tmr->SetEnabled(false);
    if (outcome.Failed)
        return FailTick();
    if (outcome.ReminderColour) {
        QColor reminder;
        try {
            reminder = ColourOf(Countdown.LabelFontOneColor);
        } catch (const std::exception&) {
            return FailTick();
        }
        SetLabelFontColour(reminder);
        RzLED->SetSegOnColor(reminder);
    }
}

void MainWindow::FailTick()
{
    // Stopped before the box opens: ticks would otherwise go on arriving under it.
    tmr->SetEnabled(false);
    ShowMessage(ApplicationTitle(), QStringLiteral("设置时间错误。"));
}

void MainWindow::PlayWave(std::string_view name)
{
    player_.PlayWave(name);
}

// ---- Commands ---------------------------------------------------------------------------

void MainWindow::N11Click()
{
    PlayWave(tavrin::CueName(tavrin::Cue::Start));
    // An ended countdown starts over at once, as the double-click restarts it.
    if (tavrin::IsAtOrPastEnd(DisplayText().toStdString(), Countdown.MinutesMode))
        RunFromConfiguredTime();
    else
        tmr->SetEnabled(true);
}

void MainWindow::N12Click()
{
    tmr->SetEnabled(false);
}

void MainWindow::N13Click()
{
    tmr->SetEnabled(false);
    LoadCountdown();
}

void MainWindow::N5Click()
{
    N5->setChecked(!N5->isChecked());
    // Only the frame changes: the countdown, its place on the screen and the other mode stay.
    SetFrameless(this, N5->isChecked());
}

void MainWindow::N7Click()
{
    N7->setChecked(!N7->isChecked());
    // The key is the colour of this moment; a later background is not keyed until the next toggle.
    ColorKeyTransparency& transparency = ColorKeyTransparency::Of(this);
    transparency.SetKey(Color());
    transparency.SetEnabled(N7->isChecked());
}

void MainWindow::N4Click()
{
    close();
}

void MainWindow::PopupMenu1Popup()
{
    N6->setVisible(Label_tm->isVisibleTo(this));
}

void MainWindow::Label_tmDblClick()
{
    if (!tavrin::IsEndValue(DisplayText().toStdString())) {
        tmr->SetEnabled(!tmr->Enabled());
        return;
    }
    PlayWave(tavrin::CueName(tavrin::Cue::Start));
    RunFromConfiguredTime();
}

void MainWindow::RunFromConfiguredTime()
{
    tmr->SetEnabled(false);
    LoadCountdown();
    // A configured time of 0 or less is already at its end: it is shown and nothing counts.
    tmr->SetEnabled(!tavrin::IsAtOrPastEnd(DisplayText().toStdString(), Countdown.MinutesMode));
}

void MainWindow::Label_tmMouseMove(QMouseEvent* event)
{
    DragWindow(this, *event);
}

void MainWindow::RzLEDMouseMove(QMouseEvent* event)
{
    DragWindow(this, *event);
}

// ---- Qt events --------------------------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    Guarded([this] { FormShow(); });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    Guarded([this] { FormClose(); });
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Both displays fill the client area on the same spot; no layout, so a big font
    // never forces the window larger.
    Label_tm->setGeometry(rect());
    RzLED->setGeometry(rect());
}

void MainWindow::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats as press/release pairs; only the final release counts.
    if (event->isAutoRepeat())
        return;
    const int key = VirtualKey(event->key());
    Guarded([this, key] { FormKeyUp(key); });
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu1->popup(event->globalPos());
}
