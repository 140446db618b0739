// The time dialog: its controls, the stored values it opens with, and what OK writes.
#include "TimeDialog.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "DialogButtons.h"
#include "DialogLook.h"
#include "DigitField.h"
#include "core/CountdownKeys.h"
#include "core/IntText.h"
#include "core/SettingsFile.h"
#include "platform/Application.h"
#include "platform/FixedDialogFrame.h"

namespace {

// Longer countdowns still count, but the display only has minutes.
constexpr int kLongestShownSeconds = 3600;

// Works on a copy of the label's palette and replaces only the WindowText role, in every colour
// group, so the text stays black under a light or dark system theme.
void makeBlack(QLabel* label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
}

} // namespace

TimeDialog::TimeDialog(std::filesystem::path settingsPath, std::function<void()> reloadCountdown, QWidget* parent)
    : QDialog(parent), settingsPath_(std::move(settingsPath)), reloadCountdown_(std::move(reloadCountdown))
{
    setFixedDialogFrame(this);
    setWindowTitle(QStringLiteral("设置时间"));
    setFont(dialogFont(16));
    // There is no layout, so every control is placed by hand in these pixels: the group ends at y
    // = 121 and the buttons at 135 + 25 = 160, inside the height of 173. Longer captions or
    // another font size need the rectangles changed too.
    setFixedSize(289, 173);

    // Created in tab order: lengthEdit, reminderEdit, ledCheck inside the group, then the two buttons.
    auto* fieldsGroup = new QGroupBox(this);
    fieldsGroup->setGeometry(0, 0, 281, 121);

    auto* lengthLabel = new QLabel(QStringLiteral("倒计时时间："), fieldsGroup);
    lengthLabel->setGeometry(4, 19, 96, 16);
    makeBlack(lengthLabel);

    lengthEdit_ = new QLineEdit(fieldsGroup);
    lengthEdit_->setObjectName(QStringLiteral("lengthEdit"));
    lengthEdit_->setGeometry(95, 16, 73, 24);
    QFont editFont(QStringLiteral("MS Sans Serif"));
    editFont.setPixelSize(13);
    lengthEdit_->setFont(editFont);
    // Only a hint for on-screen keyboards; it restricts neither a hardware keyboard nor pasted
    // text.
    lengthEdit_->setInputMethodHints(Qt::ImhDigitsOnly);
    new DigitField(lengthEdit_, filterDigitKey);
    // Sends this field's events through eventFilter, which watches for the focus leaving it. The
    // reminder field is not watched, so it brings up no length notice.
    lengthEdit_->installEventFilter(this);

    auto* lengthUnitLabel = new QLabel(QStringLiteral("秒"), fieldsGroup);
    lengthUnitLabel->setGeometry(172, 19, 16, 16);
    makeBlack(lengthUnitLabel);

    auto* reminderLabel = new QLabel(QStringLiteral("第一次提醒时间："), fieldsGroup);
    reminderLabel->setGeometry(5, 56, 128, 16);

    reminderEdit_ = new QLineEdit(fieldsGroup);
    reminderEdit_->setObjectName(QStringLiteral("reminderEdit"));
    reminderEdit_->setGeometry(130, 52, 65, 24);
    new DigitField(reminderEdit_, filterDigitKey);

    auto* reminderUnitLabel = new QLabel(QStringLiteral("秒(剩余)"), fieldsGroup);
    reminderUnitLabel->setGeometry(202, 56, 64, 16);

    ledCheck_ = new QCheckBox(QStringLiteral("时间显示为LED格式"), fieldsGroup);
    ledCheck_->setObjectName(QStringLiteral("ledCheck"));
    ledCheck_->setGeometry(8, 88, 185, 17);

    auto* okButton = new QPushButton(QStringLiteral("确定"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(78, 135, 57, 25);
    auto* cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(158, 135, 57, 25);

    // Each call puts its second control right after its first, so the pairs must be chained in
    // this order.
    setTabOrder(lengthEdit_, reminderEdit_);
    setTabOrder(reminderEdit_, ledCheck_);
    setTabOrder(ledCheck_, okButton);
    setTabOrder(okButton, cancelButton);

    makeNoButtonDefault(this);
    connect(okButton, &QPushButton::clicked, this, guardedSlot(this, &TimeDialog::confirm));
    connect(cancelButton, &QPushButton::clicked, this, guardedSlot(this, &TimeDialog::cancel));

    // Comes last because loading fills all three controls, whose pointers are null until they are
    // created above.
    guarded([this] { loadSettings(); });
}

// Both times are passed on as text, with no conversion to a number here.
void TimeDialog::loadSettings()
{
    const tavrin::SettingsFile file(settingsPath_);
    ledCheck_->setChecked(tavrin::readShowLed(file));
    lengthEdit_->setText(QString::fromStdString(tavrin::readLengthText(file)));
    reminderEdit_->setText(QString::fromStdString(tavrin::readReminderText(file)));
}

// Only informs: the typed value stays as it is and can still be saved. 3600 passes silently, 3601
// brings the notice.
void TimeDialog::lengthEditLeft()
{
    if (tavrin::strToInt(lengthEdit_->text().toStdString()) > kLongestShownSeconds)
        showMessage(QStringLiteral("提示"), QStringLiteral("软件只支持分钟的倒计时，超过1小时也只是显示为分钟"));
}

// The inner block ends the file object's life before the reload reads the same set.ini. The texts
// are written without a range check. Should a write throw, the reload and the close are both
// skipped and the dialog stays open.
void TimeDialog::confirm()
{
    {
        tavrin::SettingsFile file(settingsPath_);
        file.batchWrites();
        tavrin::writeShowLed(file, ledCheck_->isChecked());
        tavrin::writeLengthText(file, lengthEdit_->text().toStdString());
        tavrin::writeReminderText(file, reminderEdit_->text().toStdString());
    }
    // The callback is the only sign that values were saved: OK and cancel both end in close(), so
    // exec() returns the same result for either.
    reloadCountdown_();
    close();
}

// Nothing needs undoing, since edits live only in the controls until confirm writes them.
void TimeDialog::cancel()
{
    close();
}

// lengthEdit is left when the focus moves to another control of this dialog; the dialog losing
// the focus to another window, or closing, does not count.
bool TimeDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lengthEdit_ && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The popup reason covers the field's own context menu, and isVisible() the focus lost
        // while the dialog is being hidden.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible())
            guarded([this] { lengthEditLeft(); });
    }
    // The event is passed on, not swallowed, so the field still does its own focus-out handling
    // after the notice.
    return QDialog::eventFilter(watched, event);
}
