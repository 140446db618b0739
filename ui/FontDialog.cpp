#include "FontDialog.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalBlocker>

#include "DialogButtons.h"
#include "DialogLook.h"
#include "DigitField.h"
#include "core/FontPoints.h"
#include "core/FontStyleName.h"
#include "platform/FixedDialogFrame.h"
#include "platform/FontSubstitutes.h"
#include "platform/MessageBox.h"
#include "platform/QtColors.h"

FontDialog* myfontdialog = nullptr;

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
void OnListClick(QListWidget* list, FontDialog* form, void (FontDialog::*handler)())
{
    QObject::connect(list, &QListWidget::itemClicked, form, handler);
    QObject::connect(list, &QListWidget::currentRowChanged, form, handler);
}

void CopyChosen(const QListWidget* list, QLineEdit* edit)
{
    if (const QListWidgetItem* item = list->currentItem())
        edit->setText(item->text());
}

} // namespace

FontDialog::FontDialog(QWidget* parent) : QDialog(parent)
{
    SetFixedDialogFrame(this);
    setWindowTitle(QStringLiteral("字体设置"));
    setFont(DialogFont(16));
    resize(560, 359);

    // Created in tab order: ListBox1, Edit1, Edit2, ListBox2, Edit3, ListBox3, Button1, Button2.
    ListBox1 = MakeList(this, 32, 40, 185, 137);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(32, 16, 185, 24);
    Edit2 = new QLineEdit(this);
    Edit2->setGeometry(246, 16, 121, 24);
    ListBox2 = MakeList(this, 246, 40, 121, 137);
    for (std::string_view name : tavrin::FontStyleNames())
        ListBox2->addItem(QString::fromUtf8(name.data(), qsizetype(name.size())));
    Edit3 = new QLineEdit(this);
    Edit3->setGeometry(398, 16, 121, 24);
    new DigitField(Edit3, [this](QChar& key) { Edit3KeyPress(key); });
    ListBox3 = MakeList(this, 398, 40, 121, 137);
    for (int size : tavrin::ListedFontPoints())
        ListBox3->addItem(QString::number(size));

    Label2 = MakeLabel(QStringLiteral("开始倒计时后文字颜色："), this, 32, 192, 176, 16);
    Label1 = MakeSwatch(this, 211, 193);
    Label3 = MakeLabel(QStringLiteral("(点击颜色块选择)"), this, 256, 194, 128, 16);
    Label4 = MakeLabel(QStringLiteral("第一次提醒后文字颜色："), this, 32, 224, 176, 16);
    Label5 = MakeSwatch(this, 211, 226);
    Label6 = MakeLabel(QStringLiteral("窗口背景颜色（透明时无效）："), this, 32, 256, 224, 16);
    Label7 = MakeSwatch(this, 259, 257);
    Label8 = MakeLabel(QStringLiteral("Tavrin 倒计时 V1.1 —— 由 Tavrin 制作"), this, 77, 329, 400, 16);
    QPalette maroon = Label8->palette();
    maroon.setColor(QPalette::WindowText, ToQColor(0x00000080)); // clMaroon
    Label8->setPalette(maroon);

    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button1->setGeometry(155, 294, 75, 25);
    Button2 = new QPushButton(QStringLiteral("取消"), this);
    Button2->setGeometry(299, 293, 75, 25);

    ColorDialog1 = new QColorDialog(this);

    QWidget* order[] = {ListBox1, Edit1, Edit2, ListBox2, Edit3, ListBox3, Button1, Button2};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    MakeNoButtonDefault(this);
    OnListClick(ListBox1, this, &FontDialog::ListBox1Click);
    OnListClick(ListBox2, this, &FontDialog::ListBox2Click);
    OnListClick(ListBox3, this, &FontDialog::ListBox3Click);
    connect(Label1, &ColorSwatch::Click, this, &FontDialog::Label1Click);
    connect(Label5, &ColorSwatch::Click, this, &FontDialog::Label5Click);
    connect(Label7, &ColorSwatch::Click, this, &FontDialog::Label7Click);
    connect(Button1, &QPushButton::clicked, this, &FontDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &FontDialog::Button2Click);

    FormCreate();
}

void FontDialog::FormCreate()
{
    // Fontconfig lists a family once per foundry ("C059 [urw]"); the name alone finds it.
    static const QRegularExpression foundry(QStringLiteral(" \\[[^\\]]*\\]$"));
    QStringList families;
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            families << QString(family).remove(foundry);
    // The Windows names the display draws in an installed face ("宋体", the first run's font).
    const QStringList installed = families;
    for (const QString& name : WindowsChineseFontNames())
        if (!ChineseFontSubstitutes(name, installed).isEmpty())
            families << name;
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    ListBox1->addItem(QStringLiteral("Default"));
    ListBox1->addItems(families);
}

void FontDialog::ListBox1Click()
{
    CopyChosen(ListBox1, Edit1);
}

void FontDialog::ListBox2Click()
{
    CopyChosen(ListBox2, Edit2);
}

void FontDialog::ListBox3Click()
{
    CopyChosen(ListBox3, Edit3);
}

void FontDialog::Edit3KeyPress(QChar& key)
{
    FilterDigitKey(key);
}

void FontDialog::Label1Click()
{
    PickColor(Label1);
}

void FontDialog::Label5Click()
{
    PickColor(Label5);
}

void FontDialog::Label7Click()
{
    PickColor(Label7);
}

void FontDialog::PickColor(ColorSwatch* swatch)
{
    ColorDialog1->setCurrentColor(ToQColor(swatch->Color()));
    if (ColorDialog1->exec() == QDialog::Accepted)
        swatch->SetColor(ToColorValue(ColorDialog1->selectedColor()));
}

void FontDialog::Button1Click()
{
    Accepted = true;
    close();
}

void FontDialog::Button2Click()
{
    Accepted = false;
    close();
}

void FontDialog::FormDblClick()
{
    ShowMessage(QStringLiteral("提示"), QStringLiteral("感谢使用 Tavrin 倒计时！"));
}

// Only the dialog's free area counts; a double-click on a control is that control's own.
void FontDialog::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint())) {
        event->accept();
        FormDblClick();
        return;
    }
    QDialog::mouseDoubleClickEvent(event);
}

void ShowRow(QListWidget* list, int row)
{
    const QSignalBlocker quiet(list);
    // Current but not selected: the list opens scrolled to it, and the arrow keys go on from it.
    list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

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
