// Qt's own words (the colour picker, a message box's button, a text field's menu) read Chinese
// like the rest of the interface, whatever the locale; the program's own texts stay as written.
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "dialog_test_fixture.h"
#include "time_dialog_controls.h"
#include "ui/FontDialog.h"

namespace {

// The search covers every descendant, not just direct children, so widgets nested in inner
// containers are found too. The template argument picks the type, which must have a text() method.
template <typename Widget>
QStringList textsOf(const QWidget& parent)
{
    QStringList texts;
    for (const Widget* w : parent.findChildren<Widget*>())
        texts << w->text();
    return texts;
}

// The menu's item texts without their shortcut column ("复制(&C)\tCtrl+C" gives "复制(&C)").
QStringList itemTexts(const QMenu& menu)
{
    QStringList texts;
    // A separator is an action as well and would add an entry that is no item. section() from 0 to
    // 0 keeps what stands before the first tab, and returns the whole text when there is none.
    for (const QAction* a : menu.actions())
        if (!a->isSeparator())
            texts << a->text().section(QLatin1Char('\t'), 0, 0);
    return texts;
}

} // namespace

class QtOwnWordsTest : public DialogTest {};

TEST_F(QtOwnWordsTest, TheColourPickerOfTheFontDialogIsChinese)
{
    open();
    whenModal<FontDialog>([](FontDialog& d) {
        // The step for the picker is handed over before the click on the swatch that opens it. The
        // two dialogs nest, so the picker is rejected first and the font dialog cancelled after
        // it.
        whenModal<QColorDialog>([](QColorDialog& picker) {
            EXPECT_EQ(picker.windowTitle(), QStringLiteral("选择颜色"));
            const QStringList buttons = textsOf<QPushButton>(picker);
            for (const QString& expected : {QStringLiteral("确定"), QStringLiteral("取消"),
                                            QStringLiteral("拾取屏幕颜色(&P)")})
                EXPECT_TRUE(buttons.contains(expected)) << buttons.join(QLatin1Char('|')).toStdString();
            const QStringList labels = textsOf<QLabel>(picker);
            EXPECT_TRUE(labels.contains(QStringLiteral("基本颜色(&B)"))) << labels.join(QLatin1Char('|')).toStdString();
            picker.reject();
        });
        QTest::mouseClick(d.textColorSwatch, Qt::LeftButton);
        d.cancelButton->click();
    });
    parts(*form).editFontAction->trigger();
}

TEST_F(QtOwnWordsTest, AMessageBoxSaysOkInChineseAndKeepsTheProgramsText)
{
    setMessageSink({}); // the real box
    for (const auto& [caption, text] : {std::pair{QStringLiteral("提示"), QStringLiteral("软件只支持分钟的倒计时")},
                                        std::pair{QStringLiteral("Tavrin"), QStringLiteral("'' is not a valid integer value.")}}) {
        SCOPED_TRACE(text.toStdString());
        // The checks on the box sit inside the step, so without this flag a box that did not open
        // would let the test pass.
        bool seen = false;
        // The init-captures copy the two names because C++17 does not let a lambda capture
        // structured bindings directly.
        whenModal<QMessageBox>([&, caption = caption, text = text](QMessageBox& box) {
            seen = true;
            EXPECT_EQ(box.windowTitle(), caption);
            EXPECT_EQ(box.text(), text);
            // Comparing the whole list also proves that the box has exactly one button.
            EXPECT_EQ(textsOf<QPushButton>(box), QStringList{QStringLiteral("确定")});
            box.accept();
        });
        showMessage(caption, text, QMessageBox::Critical);
        EXPECT_TRUE(seen);
    }
}

TEST_F(QtOwnWordsTest, TheMenuOfATextFieldIsChinese)
{
    open();
    whenModal<TimeDialog>([](TimeDialog& d) {
        for (QLineEdit* field : {controls(d).lengthEdit, controls(d).reminderEdit}) {
            // createStandardContextMenu() hands the menu to the caller, so the unique_ptr deletes
            // it after each field.
            const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
            const QStringList items = itemTexts(*menu);
            for (const QString& expected : {QStringLiteral("剪切(&T)"), QStringLiteral("复制(&C)"),
                                            QStringLiteral("粘贴(&P)"), QStringLiteral("全选")})
                EXPECT_TRUE(items.contains(expected)) << items.join(QLatin1Char('|')).toStdString();
        }
        controls(d).cancelButton->click();
    });
    parts(*form).editTimeAction->trigger();
}
