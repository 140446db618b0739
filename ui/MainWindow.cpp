// The main window: its controls, settings, the steps of its countdown, commands and keys.
#include "MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <optional>

#include "core/Appearance.h"
#include "core/ColorText.h"
#include "core/CountdownKeys.h"
#include "core/SettingsFile.h"
#include "core/WindowPlacement.h"
#include "platform/Application.h"
#include "platform/ColorKeyTransparency.h"
#include "platform/LedDisplay.h"
#include "platform/MessageBox.h"
#include "platform/QtColors.h"
#include "platform/TextDisplay.h"
#include "platform/TickTimer.h"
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
int virtualKey(int qtKey)
{
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    return 0;
}

QString applicationTitle()
{
    return QGuiApplication::applicationDisplayName();
}

QColor colorOf(const std::string& colorText)
{
    return toQColor(tavrin::colorFromText(colorText));
}

QSize toQSize(tavrin::WindowSize size)
{
    return {size.Width, size.Height};
}

tavrin::WindowSize toWindowSize(QSize size)
{
    return {size.width(), size.height()};
}

} // namespace

MainWindow::MainWindow(std::filesystem::path settingsFile, tavrin::CuePlayer& player, QWidget* parent)
    : QWidget(parent), settingsFile_(std::move(settingsFile)), player_(player),
      // set.ini is opened afresh for each reload.
      countdown_([this] { return given_.over(tavrin::readCountdownSettings(tavrin::SettingsFile(settingsPath()))); })
{
    buildControls();
    buildMenu();

    // Creation goes on after a failure, which the error report shows.
    guarded([this] { readSettings(); });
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
    ColorKeyTransparency::of(this);

    textDisplay_ = new TextDisplay(QString(), this);
    textDisplay_->setObjectName(QStringLiteral("textDisplay"));
    textDisplay_->setAlignment(Qt::AlignCenter);
    textDisplay_->setFocusPolicy(Qt::NoFocus);
    QFont font(QStringLiteral("Arial Narrow"));
    font.setBold(true);
    font.setPixelSize(67);
    textDisplay_->setFont(font);

    ledDisplay_ = new LedDisplay(this);
    ledDisplay_->setObjectName(QStringLiteral("ledDisplay"));
    ledDisplay_->setBorderOuter(LedDisplay::Border::None);
    ledDisplay_->setAlignment(Qt::AlignCenter);
    ledDisplay_->setCaption(QStringLiteral("00"));
    ledDisplay_->setSegOffColor(Qt::black);
    ledDisplay_->setFocusPolicy(Qt::NoFocus);
    ledDisplay_->setVisible(false);

    setWindowColor(toQColor(0x00000080)); // clMaroon until the first load
    outerSize_ = &WindowOuterSize::of(this);
    setOuterSize(toQSize(tavrin::DefaultWindowSize));

    tickTimer_ = new TickTimer(this);
    tickTimer_->setInterval(1000);
    tickTimer_->setEnabled(false);

    connect(tickTimer_, &TickTimer::timeout, this, guardedSlot(this, &MainWindow::tick));
    connect(textDisplay_, &TextDisplay::doubleClicked, this, guardedSlot(this, &MainWindow::toggleRunning));
    connect(ledDisplay_, &LedDisplay::doubleClicked, this, guardedSlot(this, &MainWindow::toggleRunning));
    connect(textDisplay_, &TextDisplay::mouseMoved, this, guardedSlot(this, &MainWindow::dragWindow));
    connect(ledDisplay_, &LedDisplay::mouseMoved, this, guardedSlot(this, &MainWindow::dragWindow));
}

void MainWindow::buildMenu()
{
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName(QStringLiteral("contextMenu"));

    const auto item = [this](const char* name, const QString& caption, void (MainWindow::*handler)(),
                             QKeySequence shortcut = {}) {
        auto* action = contextMenu_->addAction(caption);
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
        connect(action, &QAction::triggered, this, guardedSlot(this, handler));
        return action;
    };

    startAction_ = item("startAction", QStringLiteral("开始倒时"), &MainWindow::start, QKeySequence(Qt::Key_F1));
    pauseAction_ = item("pauseAction", QStringLiteral("暂停倒时"), &MainWindow::pause, QKeySequence(Qt::Key_F2));
    resetAction_ = item("resetAction", QStringLiteral("复位计时"), &MainWindow::reset, QKeySequence(Qt::Key_F3));
    editTimeAction_ = item("editTimeAction", QStringLiteral("设置时间"), &MainWindow::editTime);
    editFontAction_ = item("editFontAction", QStringLiteral("设置字体"), &MainWindow::editFont);
    borderlessAction_ = item("borderlessAction", QStringLiteral("无边框"), &MainWindow::toggleBorderless);
    transparentAction_ = item("transparentAction", QStringLiteral("窗口透明"), &MainWindow::toggleTransparent);
    borderlessAction_->setCheckable(true);
    transparentAction_->setCheckable(true);
    menuSeparator_ = contextMenu_->addSeparator();
    menuSeparator_->setObjectName(QStringLiteral("menuSeparator"));
    quitAction_ = item("quitAction", QStringLiteral("退出"), &MainWindow::quit);

    connect(contextMenu_, &QMenu::aboutToShow, this, guardedSlot(this, &MainWindow::prepareMenu));
}

// ---- Properties -------------------------------------------------------------------------

QString MainWindow::displayText() const
{
    return textDisplay_->text();
}

void MainWindow::setDisplayText(const QString& text)
{
    textDisplay_->setText(text);
    ledDisplay_->setCaption(text);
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
    // textDisplay_ is opaque in the window's colour.
    QPalette labelPal = textDisplay_->palette();
    labelPal.setColor(QPalette::Window, color);
    textDisplay_->setPalette(labelPal);
}

QColor MainWindow::textColor() const
{
    return textDisplay_->palette().color(QPalette::WindowText);
}

void MainWindow::setTextColor(const QColor& color)
{
    QPalette pal = textDisplay_->palette();
    pal.setColor(QPalette::WindowText, color);
    textDisplay_->setPalette(pal);
}

void MainWindow::setBackColorValue(tavrin::ColorValue value)
{
    backColorValue_ = value;
    ledDisplay_->setBackColor(toQColor(value));
}

QSize MainWindow::outerSize() const
{
    return outerSize_->outerSize();
}

void MainWindow::setOuterSize(QSize size)
{
    std::optional<tavrin::WindowSize> area;
    if (const QScreen* shownOn = screen())
        area = toWindowSize(shownOn->availableGeometry().size());
    outerSize_->setOuterSize(toQSize(tavrin::fitWindowSize(toWindowSize(size), area)));
}

// Run at start, after the size is held: the outer size is the framed window's, so the frame's
// top-left goes where all of the framed window is on the screen.
void MainWindow::placeOnScreen(QSize stored)
{
    const QScreen* shownOn = screen();
    if (!shownOn)
        return;
    const QRect area = shownOn->availableGeometry();
    const tavrin::ScreenPoint start = tavrin::startPosition(
        {pos().x(), pos().y()}, toWindowSize(stored), {area.x(), area.y(), area.width(), area.height()});
    move(start.X, start.Y);
}

void MainWindow::setDigitColor(const QColor& color)
{
    setTextColor(color);
    ledDisplay_->setSegOnColor(color);
}

void MainWindow::shareBackground()
{
    const QColor background = ledDisplay_->backColor();
    setWindowColor(background);
    ledDisplay_->setSegOffColor(background);
}

// ---- Settings ---------------------------------------------------------------------------

// Tells, once per run, that set.ini can be neither read nor written; true when it cannot.
bool MainWindow::reportUnusableSettings(const tavrin::SettingsFile& file)
{
    const auto why = file.unusable();
    if (why && !unusableReported_) {
        unusableReported_ = true;
        showErrorReport(QString::fromStdString(*why));
    }
    return why.has_value();
}

void MainWindow::readSettings()
{
    tavrin::SettingsFile file(settingsPath());
    reportUnusableSettings(file); // its reads give the defaults
    const tavrin::Appearance stored = tavrin::readAppearance(file);
    setOuterSize(toQSize(stored.Size));
    placeOnScreen(toQSize(stored.Size));

    QFont font = textDisplay_->font();
    font.setPointSize(stored.FontPoints);
    font.setFamily(QString::fromStdString(stored.FontName));
    textDisplay_->setFont(font);

    // Applied in this order: a colour that does not convert stops here, and what follows keeps
    // its design. Stored before it is converted, so an invalid text fails again in loadCountdown.
    countdown_.setTextColor(stored.TextColor);
    setTextColor(colorOf(countdown_.textColor()));
    countdown_.setReminderColor(stored.ReminderColor);
    setBackColorValue(tavrin::colorFromText(stored.BackColor));
}

void MainWindow::writeSettings()
{
    tavrin::SettingsFile file(settingsPath());
    if (reportUnusableSettings(file))
        return; // left as it is, as the report said
    file.batchWrites(); // seven writes of their own, the file read once
    const QFont font = textDisplay_->font();
    tavrin::writeAppearance(file, {.Size = toWindowSize(outerSize()),
                                   .FontPoints = font.pointSize(),
                                   .FontName = font.family().toStdString(),
                                   .TextColor = countdown_.textColor(),
                                   .ReminderColor = countdown_.reminderColor(),
                                   .BackColor = tavrin::colorToText(backColorValue())});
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
    applyStep(countdown_.load());
}

void MainWindow::countGivenLength(tavrin::GivenLength given)
{
    given_ = given;
}

void MainWindow::tick()
{
    applyStep(countdown_.tick());
}

void MainWindow::applyStep(const tavrin::CountdownStep& step)
{
    // Stopped first: ticks would otherwise go on arriving under a box or a report.
    if (step.Timer == tavrin::TimerChange::Stop || step.Timer == tavrin::TimerChange::Restart)
        tickTimer_->setEnabled(false);
    for (const tavrin::Cue cue : step.Cues)
        player_.playWave(tavrin::cueName(cue));
    if (step.ShowLed) {
        textDisplay_->setVisible(!*step.ShowLed);
        ledDisplay_->setVisible(*step.ShowLed);
    }
    if (step.Shown)
        setDisplayText(QString::fromStdString(*step.Shown));
    if (step.DigitColor)
        setDigitColor(toQColor(*step.DigitColor));
    if (step.Fault)
        std::rethrow_exception(step.Fault);
    if (step.Reloaded)
        shareBackground();
    if (step.Timer == tavrin::TimerChange::Run || step.Timer == tavrin::TimerChange::Restart)
        tickTimer_->setEnabled(true);
    if (step.TimeError)
        showMessage(applicationTitle(), QStringLiteral("设置时间错误。"));
}

// ---- Commands ---------------------------------------------------------------------------

void MainWindow::start()
{
    applyStep(countdown_.start());
}

void MainWindow::pause()
{
    applyStep(countdown_.pause());
}

void MainWindow::reset()
{
    applyStep(countdown_.reset());
}

void MainWindow::toggleBorderless()
{
    borderlessAction_->setChecked(!borderlessAction_->isChecked());
    // Only the frame changes: the countdown, its place on the screen and the other mode stay.
    ColorKeyTransparency::of(this).frameChanging(borderlessAction_->isChecked());
    setFrameless(this, borderlessAction_->isChecked());
}

void MainWindow::toggleTransparent()
{
    transparentAction_->setChecked(!transparentAction_->isChecked());
    // The key is the colour of this moment; a later background is not keyed until the next toggle.
    ColorKeyTransparency& transparency = ColorKeyTransparency::of(this);
    transparency.setKey(windowColor());
    transparency.setEnabled(transparentAction_->isChecked());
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
        guarded([this] { writeSettings(); });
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
    editFontAction_->setVisible(textDisplay_->isVisibleTo(this));
}

void MainWindow::toggleRunning()
{
    applyStep(countdown_.toggle(tickTimer_->enabled()));
}


void MainWindow::dragWindow(QMouseEvent* event)
{
    ::dragWindow(this, *event);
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
    guarded([this] {
        loadCountdown();
        // A length given for this run counts at once, as 开始倒时 starts it.
        if (given_.holds())
            start();
    });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Skipped when a request to end the program made the writes already.
    if (!closeBegun_) {
        closeBegun_ = true;
        guarded([this] { writeSettings(); });
    }
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Both displays fill the client area on the same spot; no layout, so a big font
    // never forces the window larger.
    textDisplay_->setGeometry(rect());
    ledDisplay_->setGeometry(rect());
}

void MainWindow::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats as press/release pairs; only the final release counts.
    if (event->isAutoRepeat())
        return;
    const int key = virtualKey(event->key());
    guarded([this, key] { keyUp(key); });
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    contextMenu_->popup(event->globalPos());
}
