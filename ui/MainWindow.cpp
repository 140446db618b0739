// The main window: its controls, settings, countdown binding, commands and keys.
#include "MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <optional>

#include "core/Appearance.h"
#include "core/ColorText.h"
#include "core/SettingsFile.h"
#include "core/WindowPlacement.h"
#include "platform/Application.h"
#include "platform/ColorKeyTransparency.h"
#include "platform/MessageBox.h"
#include "platform/QtColors.h"
#include "platform/WindowDrag.h"
#include "platform/WindowFrame.h"
#include "platform/WindowOuterSize.h"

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

QColor ColorOf(const std::string& colorText)
{
    return ToQColor(tavrin::ColorFromText(colorText));
}

QSize ToQSize(tavrin::WindowSize size)
{
    return {size.Width, size.Height};
}

tavrin::WindowSize ToWindowSize(QSize size)
{
    return {size.width(), size.height()};
}

} // namespace

MainWindow::MainWindow(std::filesystem::path settingsFile, tavrin::CuePlayer& player, QWidget* parent)
    : QWidget(parent), settingsFile_(std::move(settingsFile)), player_(player)
{
    buildControls();
    buildMenu();

    // Creation goes on after a failure, which the error report shows.
    Guarded([this] { readSettings(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls()
{
    setWindowTitle(QStringLiteral("Tavrin- V1.1"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The window takes the keyboard itself so that it sees every key first.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    move(290, -1);
    // Before the native window exists: see-through needs it made with an alpha channel.
    ColorKeyTransparency::Of(this);

    textDisplay = new TextDisplay(QString(), this);
    textDisplay->setObjectName(QStringLiteral("textDisplay"));
    textDisplay->setAlignment(Qt::AlignCenter);
    textDisplay->setFocusPolicy(Qt::NoFocus);
    QFont font(QStringLiteral("Arial Narrow"));
    font.setBold(true);
    font.setPixelSize(67);
    textDisplay->setFont(font);

    ledDisplay = new LedDisplay(this);
    ledDisplay->setObjectName(QStringLiteral("ledDisplay"));
    ledDisplay->SetBorderOuter(LedDisplay::Border::None);
    ledDisplay->SetAlignment(Qt::AlignCenter);
    ledDisplay->SetCaption(QStringLiteral("00"));
    ledDisplay->SetSegOffColor(Qt::black);
    ledDisplay->setFocusPolicy(Qt::NoFocus);
    ledDisplay->setVisible(false);

    setWindowColor(ToQColor(0x00000080)); // clMaroon until the first load
    outerSize_ = &WindowOuterSize::Of(this);
    setOuterSize(ToQSize(tavrin::DefaultWindowSize));

    tickTimer = new TickTimer(this);
    tickTimer->SetInterval(1000);
    tickTimer->SetEnabled(false);

    connect(tickTimer, &TickTimer::timeout, this, GuardedSlot(this, &MainWindow::tick));
    connect(textDisplay, &TextDisplay::doubleClicked, this, GuardedSlot(this, &MainWindow::toggleRunning));
    connect(ledDisplay, &LedDisplay::doubleClicked, this, GuardedSlot(this, &MainWindow::toggleRunning));
    connect(textDisplay, &TextDisplay::mouseMoved, this, GuardedSlot(this, &MainWindow::dragWindow));
    connect(ledDisplay, &LedDisplay::mouseMoved, this, GuardedSlot(this, &MainWindow::dragWindow));
}

void MainWindow::buildMenu()
{
    contextMenu = new QMenu(this);
    contextMenu->setObjectName(QStringLiteral("contextMenu"));

    const auto item = [this](const char* name, const QString& caption, void (MainWindow::*handler)(),
                             QKeySequence shortcut = {}) {
        auto* action = contextMenu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            // On the window as well, so the key works while the menu is closed.
            action->setShortcutContext(Qt::WindowShortcut);
            // One command per press; the release runs it once more through keyUp.
            action->setAutoRepeat(false);
            addAction(action);
        }
        // A checkable item's handler flips its own check mark: undo the menu's flip first.
        connect(action, &QAction::triggered, this, [action] {
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
        });
        connect(action, &QAction::triggered, this, GuardedSlot(this, handler));
        return action;
    };

    startAction = item("startAction", QStringLiteral("开始倒时"), &MainWindow::start, QKeySequence(Qt::Key_F1));
    pauseAction = item("pauseAction", QStringLiteral("暂停倒时"), &MainWindow::pause, QKeySequence(Qt::Key_F2));
    resetAction = item("resetAction", QStringLiteral("复位计时"), &MainWindow::reset, QKeySequence(Qt::Key_F3));
    editTimeAction = item("editTimeAction", QStringLiteral("设置时间"), &MainWindow::editTime);
    editFontAction = item("editFontAction", QStringLiteral("设置字体"), &MainWindow::editFont);
    borderlessAction = item("borderlessAction", QStringLiteral("无边框"), &MainWindow::toggleBorderless);
    transparentAction = item("transparentAction", QStringLiteral("窗口透明"), &MainWindow::toggleTransparent);
    borderlessAction->setCheckable(true);
    transparentAction->setCheckable(true);
    menuSeparator = contextMenu->addSeparator();
    menuSeparator->setObjectName(QStringLiteral("menuSeparator"));
    quitAction = item("quitAction", QStringLiteral("退出"), &MainWindow::quit);

    connect(contextMenu, &QMenu::aboutToShow, this, GuardedSlot(this, &MainWindow::prepareMenu));
}

// ---- Properties -------------------------------------------------------------------------

QString MainWindow::displayText() const
{
    return textDisplay->text();
}

void MainWindow::setDisplayText(const QString& text)
{
    textDisplay->setText(text);
    ledDisplay->SetCaption(text);
}

QColor MainWindow::windowColor() const
{
    return palette().color(QPalette::Window);
}

void MainWindow::setWindowColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    // textDisplay is opaque in the window's colour.
    QPalette labelPal = textDisplay->palette();
    labelPal.setColor(QPalette::Window, color);
    textDisplay->setPalette(labelPal);
}

QColor MainWindow::textColor() const
{
    return textDisplay->palette().color(QPalette::WindowText);
}

void MainWindow::setTextColor(const QColor& color)
{
    QPalette pal = textDisplay->palette();
    pal.setColor(QPalette::WindowText, color);
    textDisplay->setPalette(pal);
}

void MainWindow::setBackColorValue(tavrin::ColorValue value)
{
    backColorValue_ = value;
    ledDisplay->SetBackColor(ToQColor(value));
}

QSize MainWindow::outerSize() const
{
    return outerSize_->OuterSize();
}

void MainWindow::setOuterSize(QSize size)
{
    std::optional<tavrin::WindowSize> area;
    if (const QScreen* shownOn = screen())
        area = ToWindowSize(shownOn->availableGeometry().size());
    outerSize_->SetOuterSize(ToQSize(tavrin::FitWindowSize(ToWindowSize(size), area)));
}

// Run at start, after the size is held: the outer size is the framed window's, so the frame's
// top-left goes where all of the framed window is on the screen.
void MainWindow::placeOnScreen(QSize stored)
{
    const QScreen* shownOn = screen();
    if (!shownOn)
        return;
    const QRect area = shownOn->availableGeometry();
    const tavrin::ScreenPoint start = tavrin::StartPosition(
        {pos().x(), pos().y()}, ToWindowSize(stored), {area.x(), area.y(), area.width(), area.height()});
    move(start.X, start.Y);
}

void MainWindow::setDigitColor(const QColor& color)
{
    setTextColor(color);
    ledDisplay->SetSegOnColor(color);
}

void MainWindow::shareBackground()
{
    const QColor background = ledDisplay->BackColor();
    setWindowColor(background);
    ledDisplay->SetSegOffColor(background);
}

// ---- Settings ---------------------------------------------------------------------------

// Tells, once per run, that set.ini can be neither read nor written; true when it cannot.
bool MainWindow::reportUnusableSettings(const tavrin::SettingsFile& file)
{
    const auto why = file.Unusable();
    if (why && !unusableReported_) {
        unusableReported_ = true;
        ShowErrorReport(QString::fromStdString(*why));
    }
    return why.has_value();
}

void MainWindow::readSettings()
{
    tavrin::SettingsFile file(settingsPath());
    reportUnusableSettings(file); // its reads give the defaults
    const tavrin::Appearance stored = tavrin::ReadAppearance(file);
    setOuterSize(ToQSize(stored.Size));
    placeOnScreen(ToQSize(stored.Size));

    QFont font = textDisplay->font();
    font.setPointSize(stored.FontPoints);
    font.setFamily(QString::fromStdString(stored.FontName));
    textDisplay->setFont(font);

    // Applied in this order: a colour that does not convert stops here, and what follows keeps
    // its design. Stored before it is converted, so an invalid text fails again in loadCountdown.
    countdown.LabelFontColor = stored.TextColor;
    setTextColor(ColorOf(countdown.LabelFontColor));
    countdown.LabelFontOneColor = stored.ReminderColor;
    setBackColorValue(tavrin::ColorFromText(stored.BackColor));
}

void MainWindow::writeSettings()
{
    tavrin::SettingsFile file(settingsPath());
    if (reportUnusableSettings(file))
        return; // left as it is, as the report said
    file.BatchWrites(); // seven writes of their own, the file read once
    const QFont font = textDisplay->font();
    tavrin::WriteAppearance(file, {.Size = ToWindowSize(outerSize()),
                                   .FontPoints = font.pointSize(),
                                   .FontName = font.family().toStdString(),
                                   .TextColor = countdown.LabelFontColor,
                                   .ReminderColor = countdown.LabelFontOneColor,
                                   .BackColor = tavrin::ColorToText(backColorValue())});
}

void MainWindow::keyUp(int key)
{
    if (key == VK_F1)
        start();
    if (key == VK_F2)
        pause();
    if (key == VK_F3)
        reset();
    if (key == VK_F10)
        setWindowTitle(ContactCaption);
}

// ---- Countdown --------------------------------------------------------------------------

void MainWindow::loadCountdown()
{
    tavrin::LoadedCountdown loaded;
    {
        const tavrin::SettingsFile file(settingsPath());
        loaded = tavrin::LoadCountdown(file, countdown);
    }
    textDisplay->setVisible(!loaded.ShowLed);
    ledDisplay->setVisible(loaded.ShowLed);
    setDisplayText(QString::fromStdString(loaded.DisplayText));

    setDigitColor(ColorOf(countdown.LabelFontColor)); // back to the counting colour
    shareBackground();
}

void MainWindow::tick()
{
    std::string shown = displayText().toStdString();
    if (tavrin::IsAtOrPastEnd(shown, countdown.MinutesMode)) {
        try {
            loadCountdown();
        } catch (...) {
            // Otherwise every following tick would fail the same way and pile up reports.
            tickTimer->SetEnabled(false);
            throw;
        }
        shown = displayText().toStdString();
        if (tavrin::IsAtOrPastEnd(shown, countdown.MinutesMode)) {
            tickTimer->SetEnabled(false);
            return;
        }
    }

    const tavrin::TickOutcome outcome = tavrin::Tick(countdown, shown);
    setDisplayText(QString::fromStdString(outcome.DisplayText));
    for (const tavrin::Cue cue : outcome.Cues)
        playCue(tavrin::CueName(cue));
    if (outcome.StopTimer)
        tickTimer->SetEnabled(false);
    if (outcome.Failed)
        return failTick();
    if (outcome.ReminderColour)
        setDigitColor(ToQColor(*outcome.ReminderColour));
}

void MainWindow::failTick()
{
    // Stopped before the box opens: ticks would otherwise go on arriving under it.
    tickTimer->SetEnabled(false);
    ShowMessage(ApplicationTitle(), QStringLiteral("设置时间错误。"));
}

void MainWindow::playCue(std::string_view name)
{
    player_.PlayWave(name);
}

// ---- Commands ---------------------------------------------------------------------------

void MainWindow::start()
{
    playCue(tavrin::CueName(tavrin::Cue::Start));
    // An ended countdown starts over at once, as the double-click restarts it.
    if (tavrin::IsAtOrPastEnd(displayText().toStdString(), countdown.MinutesMode))
        runFromConfiguredTime();
    else
        tickTimer->SetEnabled(true);
}

void MainWindow::pause()
{
    tickTimer->SetEnabled(false);
}

void MainWindow::reset()
{
    tickTimer->SetEnabled(false);
    loadCountdown();
}

void MainWindow::toggleBorderless()
{
    borderlessAction->setChecked(!borderlessAction->isChecked());
    // Only the frame changes: the countdown, its place on the screen and the other mode stay.
    ColorKeyTransparency::Of(this).FrameChanging(borderlessAction->isChecked());
    SetFrameless(this, borderlessAction->isChecked());
}

void MainWindow::toggleTransparent()
{
    transparentAction->setChecked(!transparentAction->isChecked());
    // The key is the colour of this moment; a later background is not keyed until the next toggle.
    ColorKeyTransparency& transparency = ColorKeyTransparency::Of(this);
    transparency.SetKey(windowColor());
    transparency.SetEnabled(transparentAction->isChecked());
}

void MainWindow::quit()
{
    close();
}

void MainWindow::closeOnRequest()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // Innermost first; a box over a dialog goes before the dialog.
    for (int left = 16; left > 0; --left) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
    // Written now, before a session manager is told the program is done, even while a dialog's
    // handler still waits to run on; a second request during the writes only ends their message.
    if (!closeBegun_) {
        closeBegun_ = true;
        Guarded([this] { writeSettings(); });
    }
    closeAfterDialogs();
}

void MainWindow::closeAfterDialogs()
{
    if (QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(10, this, &MainWindow::closeAfterDialogs);
        return;
    }
    if (isVisible())
        close();
}

void MainWindow::prepareMenu()
{
    editFontAction->setVisible(textDisplay->isVisibleTo(this));
}

void MainWindow::toggleRunning()
{
    if (!tavrin::IsEndValue(displayText().toStdString())) {
        tickTimer->SetEnabled(!tickTimer->Enabled());
        return;
    }
    playCue(tavrin::CueName(tavrin::Cue::Start));
    runFromConfiguredTime();
}

void MainWindow::runFromConfiguredTime()
{
    tickTimer->SetEnabled(false);
    loadCountdown();
    // A configured time of 0 or less is already at its end: it is shown and nothing counts.
    tickTimer->SetEnabled(!tavrin::IsAtOrPastEnd(displayText().toStdString(), countdown.MinutesMode));
}

void MainWindow::dragWindow(QMouseEvent* event)
{
    DragWindow(this, *event);
}

// ---- Qt events --------------------------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window shown again writes again at its next close; a restore from the task bar is no
    // such showing.
    if (!event->spontaneous())
        closeBegun_ = false;
    if (shownOnce_)
        return;
    shownOnce_ = true;
    Guarded([this] { loadCountdown(); });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Skipped when a request to end the program made the writes already.
    if (!closeBegun_) {
        closeBegun_ = true;
        Guarded([this] { writeSettings(); });
    }
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Both displays fill the client area on the same spot; no layout, so a big font
    // never forces the window larger.
    textDisplay->setGeometry(rect());
    ledDisplay->setGeometry(rect());
}

void MainWindow::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats as press/release pairs; only the final release counts.
    if (event->isAutoRepeat())
        return;
    const int key = VirtualKey(event->key());
    Guarded([this, key] { keyUp(key); });
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    contextMenu->popup(event->globalPos());
}
