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

QListWidget* makeList(QWidget* parent, int x, int y, int w, int h)
{
    auto* list = new QListWidget(parent);
    list->setGeometry(x, y, w, h);
    setRowHeight(list, kRowHeight);
    return list;
}

QLabel* makeLabel(const QString& text, QWidget* parent, int x, int y, int w, int h)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, h);
    return label;
}

ColorSwatch* makeSwatch(QWidget* parent, int x, int y)
{
    auto* swatch = new ColorSwatch(parent);
    swatch->setGeometry(x, y, 25, 17);
    return swatch;
}

// A list's click copies its chosen item into the field above it, whether the item was
// chosen with the mouse (each click, also on the current item) or the keyboard.
void onListClick(QListWidget* list, FontDialog* dialog, void (FontDialog::*handler)())
{
    QObject::connect(list, &QListWidget::itemClicked, dialog, guardedSlot(dialog, handler));
    QObject::connect(list, &QListWidget::currentRowChanged, dialog, guardedSlot(dialog, handler));
}

tavrin::FontStyle styleOf(const QFont& font)
{
    return {.Bold = font.bold(), .Italic = font.italic(), .Underline = font.underline(), .StrikeOut = font.strikeOut()};
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void copyChosen(const QListWidget* list, QLineEdit* edit)
{
    if (const QListWidgetItem* item = list->currentItem())
        edit->setText(item->text());
}

// Brings row `row` of `list` into view when the list opens, without choosing it; the list's
// click handler does not run.
void showRow(QListWidget* list, int row)
{
    const QSignalBlocker quiet(list);
    // Current but not selected: the list opens scrolled to it, and the arrow keys go on from it.
    list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

// Selects the item whose text equals `text` without regard to case, or none; the list's
// click handler does not run.
void selectExact(QListWidget* list, const QString& text)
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
    setFixedDialogFrame(this);
    setWindowTitle(QStringLiteral("字体设置"));
    setFont(dialogFont(16));
    resize(560, 359);

    // Created in tab order: familyList, familyEdit, styleEdit, styleList, sizeEdit, sizeList,
    // okButton, cancelButton.
    familyList = makeList(this, 32, 40, 185, 137);
    familyEdit = new QLineEdit(this);
    familyEdit->setGeometry(32, 16, 185, 24);
    styleEdit = new QLineEdit(this);
    styleEdit->setGeometry(246, 16, 121, 24);
    styleList = makeList(this, 246, 40, 121, 137);
    for (std::string_view name : tavrin::fontStyleNames())
        styleList->addItem(QString::fromUtf8(name.data(), qsizetype(name.size())));
    sizeEdit = new QLineEdit(this);
    sizeEdit->setGeometry(398, 16, 121, 24);
    new DigitField(sizeEdit, filterDigitKey);
    sizeList = makeList(this, 398, 40, 121, 137);
    for (int size : tavrin::listedFontPoints())
        sizeList->addItem(QString::number(size));

    textColorLabel = makeLabel(QStringLiteral("开始倒计时后文字颜色："), this, 32, 192, 176, 16);
    textColorSwatch = makeSwatch(this, 211, 193);
    swatchHintLabel = makeLabel(QStringLiteral("(点击颜色块选择)"), this, 256, 194, 128, 16);
    reminderColorLabel = makeLabel(QStringLiteral("第一次提醒后文字颜色："), this, 32, 224, 176, 16);
    reminderColorSwatch = makeSwatch(this, 211, 226);
    backgroundColorLabel = makeLabel(QStringLiteral("窗口背景颜色（透明时无效）："), this, 32, 256, 224, 16);
    backgroundColorSwatch = makeSwatch(this, 259, 257);
    creditLabel = makeLabel(QStringLiteral("Tavrin 倒计时 V1.1 —— 由 Tavrin 制作"), this, 77, 329, 400, 16);
    QPalette maroon = creditLabel->palette();
    maroon.setColor(QPalette::WindowText, toQColor(0x00000080)); // clMaroon
    creditLabel->setPalette(maroon);

    okButton = new QPushButton(QStringLiteral("确定"), this);
    okButton->setGeometry(155, 294, 75, 25);
    cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setGeometry(299, 293, 75, 25);

    colorPicker = new QColorDialog(this);

    QWidget* order[] = {familyList, familyEdit, styleEdit, styleList, sizeEdit, sizeList, okButton, cancelButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    makeNoButtonDefault(this);
    onListClick(familyList, this, &FontDialog::familyChosen);
    onListClick(styleList, this, &FontDialog::styleChosen);
    onListClick(sizeList, this, &FontDialog::sizeChosen);
    connect(textColorSwatch, &ColorSwatch::clicked, this, guardedSlot(this, &FontDialog::pickTextColor));
    connect(reminderColorSwatch, &ColorSwatch::clicked, this, guardedSlot(this, &FontDialog::pickReminderColor));
    connect(backgroundColorSwatch, &ColorSwatch::clicked, this, guardedSlot(this, &FontDialog::pickBackgroundColor));
    connect(okButton, &QPushButton::clicked, this, guardedSlot(this, &FontDialog::confirm));
    connect(cancelButton, &QPushButton::clicked, this, guardedSlot(this, &FontDialog::cancel));

    listFamilies();
    showValues(shown);
}

void FontDialog::listFamilies()
{
    QStringList families = installedFontFamilies();
    // The Windows names the display draws in an installed face ("宋体", the first run's font).
    const QStringList installed = families;
    for (const QString& name : windowsChineseFontNames())
        if (!chineseFontSubstitutes(name, installed).isEmpty())
            families << name;
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    familyList->addItem(QStringLiteral("Default"));
    familyList->addItems(families);
}

void FontDialog::showValues(const FontDialogValues& shown)
{
    familyEdit->setText(shown.font.family());
    selectExact(familyList, familyEdit->text());
    styleEdit->setText(fromUtf8(tavrin::fontStyleName(styleOf(shown.font))));
    selectExact(styleList, styleEdit->text());
    sizeEdit->setText(QString::number(shown.font.pointSize()));
    selectExact(sizeList, sizeEdit->text());
    if (!sizeList->currentItem())
        showRow(sizeList, int(tavrin::nearestListedFontPoints(shown.font.pointSize())));
    textColorSwatch->setColor(shown.textColor);
    reminderColorSwatch->setColor(shown.reminderColor);
    backgroundColorSwatch->setColor(shown.backColor);
}

void FontDialog::familyChosen()
{
    copyChosen(familyList, familyEdit);
}

void FontDialog::styleChosen()
{
    copyChosen(styleList, styleEdit);
}

void FontDialog::sizeChosen()
{
    copyChosen(sizeList, sizeEdit);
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
    colorPicker->setCurrentColor(toQColor(swatch->color()));
    if (colorPicker->exec() == QDialog::Accepted)
        swatch->setColor(toColorValue(colorPicker->selectedColor()));
}

FontChoice FontDialog::choice() const
{
    return {.family = familyEdit->text(),
            .style = styleEdit->text(),
            .size = sizeEdit->text(),
            .textColor = textColorSwatch->color(),
            .reminderColor = reminderColorSwatch->color(),
            .backColor = backgroundColorSwatch->color()};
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
    showMessage(QStringLiteral("提示"), QStringLiteral("感谢使用 Tavrin 倒计时！"));
}

// Only the dialog's free area counts; a double-click on a control is that control's own.
void FontDialog::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint())) {
        event->accept();
        guarded([this] { thank(); });
        return;
    }
    QDialog::mouseDoubleClickEvent(event);
}
