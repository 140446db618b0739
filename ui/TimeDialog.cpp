#include "TimeDialog.h"

#include <QFocusEvent>
#include <QPalette>

#include "DialogButtons.h"
#include "DialogLook.h"
#include "DigitField.h"
#include "MainWindow.h"
#include "core/IntText.h"
#include "core/SettingsFile.h"
#include "platform/Application.h"
#include "platform/FixedDialogFrame.h"

TimeDialog* Frmset = nullptr;

namespace {

constexpr auto kSection = "set";

// Longer countdowns still count, but the display only has minutes.
constexpr int kLongestShownSeconds = 3600;

void MakeBlack(QLabel* label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
}

} // namespace

TimeDialog::TimeDialog(QWidget* parent) : QDialog(parent)
{
    SetFixedDialogFrame(this);
    setWindowTitle(QStringLiteral("设置时间"));
    setFont(DialogFont(16));
    setFixedSize(289, 173);

    // Created in tab order: Edit1, Edit2, CheckBox1 inside the group, then the two buttons.
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setGeometry(0, 0, 281, 121);

    Label1 = new QLabel(QStringLiteral("倒计时时间："), GroupBox1);
    Label1->setGeometry(4, 19, 96, 16);
    MakeBlack(Label1);

    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setGeometry(95, 16, 73, 24);
    QFont editFont(QStringLiteral("MS Sans Serif"));
    editFont.setPixelSize(13);
    Edit1->setFont(editFont);
    Edit1->setInputMethodHints(Qt::ImhDigitsOnly);
    new DigitField(Edit1, [this](QChar& key) { Edit1KeyPress(key); });
    Edit1->installEventFilter(this);

    Label2 = new QLabel(QStringLiteral("秒"), GroupBox1);
    Label2->setGeometry(172, 19, 16, 16);
    MakeBlack(Label2);

    Label3 = new QLabel(QStringLiteral("第一次提醒时间："), GroupBox1);
    Label3->setGeometry(5, 56, 128, 16);

    Edit2 = new QLineEdit(GroupBox1);
    Edit2->setGeometry(130, 52, 65, 24);
    new DigitField(Edit2, [this](QChar& key) { Edit2KeyPress(key); });

    Label4 = new QLabel(QStringLiteral("秒(剩余)"), GroupBox1);
    Label4->setGeometry(202, 56, 64, 16);

    CheckBox1 = new QCheckBox(QStringLiteral("时间显示为LED格式"), GroupBox1);
    CheckBox1->setGeometry(8, 88, 185, 17);

    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button1->setGeometry(78, 135, 57, 25);
    Button2 = new QPushButton(QStringLiteral("取消"), this);
    Button2->setGeometry(158, 135, 57, 25);

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, CheckBox1);
    setTabOrder(CheckBox1, Button1);
    setTabOrder(Button1, Button2);

    MakeNoButtonDefault(this);
    connect(Button1, &QPushButton::clicked, this, &TimeDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TimeDialog::Button2Click);

    Guarded([this] { FormCreate(); });
}

// It goes with its owner, the main window, as well as at the next opening.
TimeDialog::~TimeDialog()
{
    if (Frmset == this)
        Frmset = nullptr;
}

void TimeDialog::FormCreate()
{
    // Settings change only while the countdown stands still; it stays paused however the dialog ends.
    FrmMain->tmr->SetEnabled(false);

    const tavrin::SettingsFile file(FrmMain->SettingsPath());
    CheckBox1->setChecked(file.ReadFlag(kSection, "showled", false));
    Edit1->setText(QString::fromStdString(file.ReadText(kSection, "time", "")));
    Edit2->setText(QString::fromStdString(file.ReadText(kSection, "oneover", "")));
}

void TimeDialog::Edit1KeyPress(QChar& key)
{
    FilterDigitKey(key);
}

void TimeDialog::Edit2KeyPress(QChar& key)
{
    FilterDigitKey(key);
}

void TimeDialog::Edit1Exit()
{
    Guarded([this] {
        if (tavrin::StrToInt(Edit1->text().toStdString()) > kLongestShownSeconds)
            ShowMessage(QStringLiteral("提示"), QStringLiteral("软件只支持分钟的倒计时，超过1小时也只是显示为分钟"));
    });
}

void TimeDialog::Button1Click()
{
    Guarded([this] {
        {
            tavrin::SettingsFile file(FrmMain->SettingsPath());
            file.WriteFlag(kSection, "showled", CheckBox1->isChecked());
            file.WriteText(kSection, "time", Edit1->text().toStdString());
            file.WriteText(kSection, "oneover", Edit2->text().toStdString());
        }
        FrmMain->LoadCountdown();
        close();
    });
}

void TimeDialog::Button2Click()
{
    close();
}

// Edit1 is left when the focus moves to another control of this dialog; the dialog losing
// the focus to another window, or closing, does not count.
bool TimeDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible())
            Edit1Exit();
    }
    return QDialog::eventFilter(watched, event);
}
