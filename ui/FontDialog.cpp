// The font dialog: its controls, the families it lists, the values it opens with and its colour picks.
#include "FontDialog.h"

#include <QMouseEvent>
#include <QSignalBlocker>

#include "DialogButtons.h"
#include "DialogLook.h"
#include "DigitField.h"
#include "core/FontPoints.h"
#include "core/FontStyleName.h"
#include "platform/Application.h"
#include "platform/FixedDialogFrame.h"
#include "platform/FontSubstitutes.h"
#include "platform/InstalledFonts.h"
#include "platform/MessageBox.h"
#include "platform/QtColors.h"

namespace {

constexpr int kRowHeight = 16;

QListWidget* MakeList(QWidget* parent, int x, int y, int w, int h)
{
    auto* list = new QListWidget(parent);
    list->setGeometry(x, y, w, h);
    SetRowHeight(list, kRowHeight);
    return list;
}

QLabel* MakeLabel(const QString& text, QWidget* parent, int x, int y, int w, int h)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, h);
    return label;
}

ColorSwatch* MakeSwatch(QWidget* parent, int x, int y)
{
    auto* swatch = new ColorSwatch(parent);
    swatch->setGeometry(x, y, 25, 17);
    return swatch;
}

// A list's click copies its chosen item into the field above it, whether the item was
// chosen with the mouse (each click, also on the current item) or the keyboard.
void OnListClick(QListWidget* list, FontDialog* dialog, void (FontDialog::*handler)())
{
    QObject::connect(list, &QListWidget::itemClicked, dialog, GuardedSlot(dialog, handler));
    QObject::connect(list, &QListWidget::currentRowChanged, dialog, GuardedSlot(dialog, handler));
}

tavrin::FontStyle StyleOf(const QFont& font)
{
    return {.Bold = font.bold(), .Italic = font.italic(), .Underline = font.underline(), .StrikeOut = font.strikeOut()};
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void CopyChosen(const QListWidget* list, QLineEdit* edit)
{
    if (const QListWidgetItem* item = list->currentItem())
        edit->setText(item->text());
}

// Brings row `row` of `list` into view when the list opens, without choosing it; the list's
// click handler does not run.
void ShowRow(QListWidget* list, int row)
{
    const QSignalBlocker quiet(list);
    // Current but not selected: the list opens scrolled to it, and the arrow keys go on from it.
    list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

// Selects the item whose text equals `text` without regard to case, or none; the list's
// click handler does not run.
void SelectExact(QListWidget* list, const QString& text)
{
    const QSignalBlocker quiet(list);
    // MatchFixedString without MatchCaseSensitive: whole text, case ignored.
    const auto found = list->findItems(text, Qt::MatchFixedString);
    // Through the view, so that the list taking the focus later does not pick its first row.
    list->setCurrentIndex(found.isEmpty() ? QModelIndex() : list->model()->index(list->row(found.first()), 0));
    if (found.isEmpty())
        list->clearSelection();
}

} // namespace

FontDialog::FontDialog(const FontDialogValues& shown, QWidget* parent) : QDialog(parent)
{
    SetFixedDialogFrame(this);
    setWindowTitle(QStringLiteral("字体设置"));
    setFont(DialogFont(16));
    resize(560, 359);

    // Created in tab order: familyList, familyEdit, styleEdit, styleList, sizeEdit, sizeList,
    // okButton, cancelButton.
    familyList = MakeList(this, 32, 40, 185, 137);
    familyEdit = new QLineEdit(this);
    familyEdit->setGeometry(32, 16, 185, 24);
    styleEdit = new QLineEdit(this);
    styleEdit->setGeometry(246, 16, 121, 24);
    styleList = MakeList(this, 246, 40, 121, 137);
    for (std::string_view name : tavrin::FontStyleNames())
        styleList->addItem(QString::fromUtf8(name.data(), qsizetype(name.size())));
    sizeEdit = new QLineEdit(this);
    sizeEdit->setGeometry(398, 16, 121, 24);
    new DigitField(sizeEdit, FilterDigitKey);
    sizeList = MakeList(this, 398, 40, 121, 137);
    for (int size : tavrin::ListedFontPoints())
        sizeList->addItem(QString::number(size));

    textColorLabel = MakeLabel(QStringLiteral("开始倒计时后文字颜色："), this, 32, 192, 176, 16);
    textColorSwatch = MakeSwatch(this, 211, 193);
    swatchHintLabel = MakeLabel(QStringLiteral("(点击颜色块选择)"), this, 256, 194, 128, 16);
    reminderColorLabel = MakeLabel(QStringLiteral("第一次提醒后文字颜色："), this, 32, 224, 176, 16);
    reminderColorSwatch = MakeSwatch(this, 211, 226);
    backgroundColorLabel = MakeLabel(QStringLiteral("窗口背景颜色（透明时无效）："), this, 32, 256, 224, 16);
    backgroundColorSwatch = MakeSwatch(this, 259, 257);
    creditLabel = MakeLabel(QStringLiteral("Tavrin 倒计时 V1.1 —— 由 Tavrin 制作"), this, 77, 329, 400, 16);
    QPalette maroon = creditLabel->palette();
    maroon.setColor(QPalette::WindowText, ToQColor(0x00000080)); // clMaroon
    creditLabel->setPalette(maroon);

    okButton = new QPushButton(QStringLiteral("确定"), this);
    okButton->setGeometry(155, 294, 75, 25);
    cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setGeometry(299, 293, 75, 25);

    colorPicker = new QColorDialog(this);

    QWidget* order[] = {familyList, familyEdit, styleEdit, styleList, sizeEdit, sizeList, okButton, cancelButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    MakeNoButtonDefault(this);
    OnListClick(familyList, this, &FontDialog::familyChosen);
    OnListClick(styleList, this, &FontDialog::styleChosen);
    OnListClick(sizeList, this, &FontDialog::sizeChosen);
    connect(textColorSwatch, &ColorSwatch::clicked, this, GuardedSlot(this, &FontDialog::pickTextColor));
    connect(reminderColorSwatch, &ColorSwatch::clicked, this, GuardedSlot(this, &FontDialog::pickReminderColor));
    connect(backgroundColorSwatch, &ColorSwatch::clicked, this, GuardedSlot(this, &FontDialog::pickBackgroundColor));
    connect(okButton, &QPushButton::clicked, this, GuardedSlot(this, &FontDialog::confirm));
    connect(cancelButton, &QPushButton::clicked, this, GuardedSlot(this, &FontDialog::cancel));

    listFamilies();
    showValues(shown);
}

void FontDialog::listFamilies()
{
    QStringList families = InstalledFontFamilies();
    // The Windows names the display draws in an installed face ("宋体", the first run's font).
    const QStringList installed = families;
    for (const QString& name : WindowsChineseFontNames())
        if (!ChineseFontSubstitutes(name, installed).isEmpty())
            families << name;
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    familyList->addItem(QStringLiteral("Default"));
    familyList->addItems(families);
}

void FontDialog::showValues(const FontDialogValues& shown)
{
    familyEdit->setText(shown.font.family());
    SelectExact(familyList, familyEdit->text());
    styleEdit->setText(FromUtf8(tavrin::FontStyleName(StyleOf(shown.font))));
    SelectExact(styleList, styleEdit->text());
    sizeEdit->setText(QString::number(shown.font.pointSize()));
    SelectExact(sizeList, sizeEdit->text());
    if (!sizeList->currentItem())
        ShowRow(sizeList, int(tavrin::NearestListedFontPoints(shown.font.pointSize())));
    textColorSwatch->SetColor(shown.textColor);
    reminderColorSwatch->SetColor(shown.reminderColor);
    backgroundColorSwatch->SetColor(shown.backgroundColor);
}

void FontDialog::familyChosen()
{
    CopyChosen(familyList, familyEdit);
}

void FontDialog::styleChosen()
{
    CopyChosen(styleList, styleEdit);
}

void FontDialog::sizeChosen()
{
    CopyChosen(sizeList, sizeEdit);
}

void FontDialog::pickTextColor()
{
    pickColor(textColorSwatch);
}

void FontDialog::pickReminderColor()
{
    pickColor(reminderColorSwatch);
}

void FontDialog::pickBackgroundColor()
{
    pickColor(backgroundColorSwatch);
}

void FontDialog::pickColor(ColorSwatch* swatch)
{
    colorPicker->setCurrentColor(ToQColor(swatch->Color()));
    if (colorPicker->exec() == QDialog::Accepted)
        swatch->SetColor(ToColorValue(colorPicker->selectedColor()));
}

FontChoice FontDialog::choice() const
{
    return {.family = familyEdit->text(),
            .style = styleEdit->text(),
            .size = sizeEdit->text(),
            .textColor = textColorSwatch->Color(),
            .reminderColor = reminderColorSwatch->Color(),
            .backgroundColor = backgroundColorSwatch->Color()};
}

void FontDialog::confirm()
{
    accept();
}

void FontDialog::cancel()
{
    reject();
}

void FontDialog::thank()
{
    ShowMessage(QStringLiteral("提示"), QStringLiteral("感谢使用 Tavrin 倒计时！"));
}

// Only the dialog's free area counts; a double-click on a control is that control's own.
void FontDialog::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint())) {
        event->accept();
        Guarded([this] { thank(); });
        return;
    }
    QDialog::mouseDoubleClickEvent(event);
}
