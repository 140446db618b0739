// The font and colour dialog, opened from the main window's menu and driven as a user would.
#include <QColorDialog>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolTip>

#include "core/ColorText.h"
#include "dialog_test_fixture.h"
#include "platform/FontSubstitutes.h"
#include "platform/QtColors.h"
#include "ui/FontDialog.h"

namespace {

// Each test opens a main window, triggers its font action and runs a lambda inside the modal
// dialog, then checks what reached the display font, the countdown, the window colours or the
// saved ini. The lambda has to be queued before the action is triggered, because the trigger
// returns only once the dialog is gone, and it must end by closing the dialog. Picking a colour
// nests a second modal wait inside the first. The colours here are expected values and picks.
const QColor Lime(0, 255, 0);
const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);
const QColor Orange(255, 128, 0); // not one of the named colours
const QColor Navy(0, 0, 128);      // clNavy

// The text of the list's current row, or "(none)".
QString chosen(const QListWidget* list)
{
    // A list can have a current row that is not selected. That counts as no choice here, so a size
    // missing from the list gives "(none)" even when some row is current.
    return list->currentItem() && list->currentItem()->isSelected() ? list->currentItem()->text()
                                                                     : QStringLiteral("(none)");
}

// The text must match exactly one row, so a duplicate fails as well as a missing name. A failed
// ASSERT leaves only this helper; the calling test goes on without the click.
void clickItem(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // A row outside the visible part has a rectangle outside the viewport, and a click at its
    // centre would miss it, so the row is scrolled into view first.
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Clicks a colour block and picks `color` in the colour picker, checking that the picker opened
// on the block's colour.
void pickColor(ColorSwatch* swatch, const QColor& color)
{
    // The colour is read before the click, because accepting the picker changes the swatch. The
    // step holds copies of both colours, as it runs later from a timer.
    const QColor preset = toQColor(swatch->color());
    whenModal<QColorDialog>([preset, color](QColorDialog& picker) {
        EXPECT_EQ(picker.currentColor(), preset);
        picker.setCurrentColor(color);
        picker.accept();
    });
    // The click blocks in the picker's own event loop, where the queued step runs, so the swatch
    // already has its final colour when the next line reads it.
    QTest::mouseClick(swatch, Qt::LeftButton);
    EXPECT_EQ(toQColor(swatch->color()), color);
}

} // namespace

// Dialog state can only be checked inside the step, while the effects on the main window are
// checked after openDialog returns.
class FontDialogTest : public DialogTest {
protected:
    // Opens the dialog from the menu and runs `step` on it.
    void openDialog(std::function<void(FontDialog&)> step)
    {
        whenModal<FontDialog>([this, step](FontDialog& d) {
            // Shows that the dialog is a child of the main window. Without this, the search after
            // the trigger could find nothing for the wrong reason and prove no destruction.
            EXPECT_EQ(form->findChild<FontDialog*>(), &d);
            step(d);
        });
        parts(*form).editFontAction->trigger();
        EXPECT_EQ(form->findChild<FontDialog*>(), nullptr) << "destroyed after use";
    }
};

TEST_F(FontDialogTest, IsTheDesignedForm)
{
    open().move(200, 200); // away from the screen's edges, so that centring is not clamped
    openDialog([this](FontDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("字体设置"));
        EXPECT_EQ(d.size(), QSize(560, 359));
        EXPECT_EQ(d.font().pixelSize(), 16);
        // Centres are whole pixels, so rounding can shift each axis by one; a distance of 2 allows
        // for that and no more.
        EXPECT_LE((d.geometry().center() - form->geometry().center()).manhattanLength(), 2);

        EXPECT_EQ(d.focusWidget(), d.familyList) << "the first control of the tab order";
        // Eight presses of Tab lead from the family list back to itself. That proves both the
        // order and that no other control, such as a colour swatch, is a tab stop.
        for (QWidget* next : std::initializer_list<QWidget*>{d.familyEdit, d.styleEdit, d.styleList, d.sizeEdit, d.sizeList,
                                                              d.okButton, d.cancelButton, d.familyList}) {
            QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(d.focusWidget(), next) << next->metaObject()->className();
        }
        // Designed 16-pixel rows, taller only where the face needs it to show whole letters.
        for (const QListWidget* list : {d.familyList, d.styleList, d.sizeList}) {
            const int row = list->visualItemRect(list->item(0)).height();
            EXPECT_GE(row, 16);
            EXPECT_GE(row, list->fontMetrics().height());
            EXPECT_EQ(list->visualItemRect(list->item(1)).height(), row);
        }

        // "Default", then every installed family once, by name, in order.
        ASSERT_GT(d.familyList->count(), 2);
        EXPECT_EQ(d.familyList->item(0)->text(), QStringLiteral("Default"));
        QStringList listed;
        for (int row = 1; row < d.familyList->count(); ++row)
            listed << d.familyList->item(row)->text();
        // Neighbours must be strictly ascending with case ignored, so this one comparison catches
        // a wrong order and a repeated name, even one repeated in another case.
        for (int i = 1; i < listed.size(); ++i)
            EXPECT_LT(listed[i - 1].compare(listed[i], Qt::CaseInsensitive), 0) << listed[i].toStdString();
        for (const QString& family : QFontDatabase::families()) {
            // Qt adds the foundry in brackets when several foundries supply the same family, as in
            // "Courier [Adobe]". The part before " [" is the name the list is expected to show.
            const QString name = family.section(QStringLiteral(" ["), 0, 0);
            EXPECT_TRUE(listed.contains(name)) << family.toStdString();
        }
        EXPECT_EQ(d.sizeList->count(), 20);
        EXPECT_EQ(d.sizeList->item(19)->text(), QStringLiteral("72"));
        d.cancelButton->click();
    });
}

TEST_F(FontDialogTest, OpensOnTheShownFontAndColours)
{
    struct Case {
        const char* name;
        std::vector<std::string> ini;
        std::function<void(QFont&)> restyle; // changes made to the display after start-up
        // The numbers stand for family, style and size: edit is the text in the field, list the
        // selected row. They can differ: the field keeps "simhei" as it was stored, while the list
        // selects "SimHei".
        QString edit1, list1, edit2, list2, edit3, list3;
    };
    const QString none = QStringLiteral("(none)");
    const Case cases[] = {
        {"designed font: bold, 60 is not a listed size", {}, nullptr,
         QStringLiteral("宋体"), QStringLiteral("宋体"), QStringLiteral("粗体"), QStringLiteral("粗体"), QStringLiteral("60"), none},
        {"name found without regard to case", {"labelfontname=dejavu serif", "labelfontsize=12"}, nullptr,
         QStringLiteral("dejavu serif"), QStringLiteral("DejaVu Serif"), QStringLiteral("粗体"),
         QStringLiteral("粗体"), QStringLiteral("12"), QStringLiteral("12")},
        {"a Windows name in another case", {"labelfontname=simhei", "labelfontsize=30"}, nullptr,
         QStringLiteral("simhei"), QStringLiteral("SimHei"), QStringLiteral("粗体"), QStringLiteral("粗体"),
         QStringLiteral("30"), QStringLiteral("30")},
        {"italic", {"labelfontsize=72"}, [](QFont& f) { f.setBold(false), f.setItalic(true); },
         QStringLiteral("宋体"), QStringLiteral("宋体"), QStringLiteral("斜体"), QStringLiteral("斜体"), QStringLiteral("72"),
         QStringLiteral("72")},
        {"a style without a name", {}, [](QFont& f) { f.setUnderline(true); },
         QStringLiteral("宋体"), QStringLiteral("宋体"), QString(), none, QStringLiteral("60"), none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(c.ini);
        open();
        // A null restyle makes an empty std::function, which tests false. The change is made after
        // start-up and before the dialog opens, so these cases pass only if the dialog reads the
        // display's present font and not the stored settings.
        if (c.restyle) {
            QFont font = parts(*form).textDisplay->font();
            c.restyle(font);
            parts(*form).textDisplay->setFont(font);
        }
        openDialog([&c](FontDialog& d) {
            EXPECT_EQ(d.familyEdit->text(), c.edit1);
            EXPECT_EQ(chosen(d.familyList), c.list1);
            EXPECT_EQ(d.styleEdit->text(), c.edit2);
            EXPECT_EQ(chosen(d.styleList), c.list2);
            EXPECT_EQ(d.sizeEdit->text(), c.edit3);
            EXPECT_EQ(chosen(d.sizeList), c.list3);
            // Red is the lowest byte of a ColorValue and blue the third, so 0x0000FF00 is lime and
            // 0x000000FF is red, not blue.
            EXPECT_EQ(d.textColorSwatch->color(), tavrin::ColorValue(0x0000FF00));
            EXPECT_EQ(d.reminderColorSwatch->color(), tavrin::ColorValue(0x000000FF));
            EXPECT_EQ(d.backgroundColorSwatch->color(), tavrin::ColorValue(0x00000000));
            d.cancelButton->click();
        });
    }
    EXPECT_TRUE(messages.empty());
}

// The second click in the style list lands on the row that is already current. A copy tied only to
// a change of row would miss it, and the field would keep "something".
TEST_F(FontDialogTest, ListClicksCopyIntoTheFields)
{
    open();
    openDialog([](FontDialog& d) {
        retype(d.styleEdit, QStringLiteral("something"));
        clickItem(d.styleList, QStringLiteral("粗斜体"));
        EXPECT_EQ(d.styleEdit->text(), QStringLiteral("粗斜体"));
        // A click on the chosen row copies it again.
        retype(d.styleEdit, QStringLiteral("something"));
        clickItem(d.styleList, QStringLiteral("粗斜体"));
        EXPECT_EQ(d.styleEdit->text(), QStringLiteral("粗斜体"));

        clickItem(d.sizeList, QStringLiteral("24"));
        EXPECT_EQ(d.sizeEdit->text(), QStringLiteral("24"));
        // Moving the current row from the keyboard has to fill the field too, not only a mouse
        // click. The row below 24 is 26.
        QTest::keyClick(d.sizeList, Qt::Key_Down);
        EXPECT_EQ(d.sizeEdit->text(), QStringLiteral("26"));

        clickItem(d.familyList, QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(d.familyEdit->text(), QStringLiteral("DejaVu Serif"));
        d.cancelButton->click();
    });
}

TEST_F(FontDialogTest, SizeFieldTakesDigitsOnly)
{
    open();
    openDialog([](FontDialog& d) {
        // The letter, the blank, the Chinese character and the minus sign are dropped one by one
        // as they are typed, and 2 and 4 remain. With no minus sign, a negative size cannot be
        // typed.
        retype(d.sizeEdit, QStringLiteral("2a4 时-"));
        EXPECT_EQ(d.sizeEdit->text(), QStringLiteral("24"));
        retype(d.familyEdit, QStringLiteral("Noto Sans 2"));
        EXPECT_EQ(d.familyEdit->text(), QStringLiteral("Noto Sans 2")) << "the name is free text";
        d.cancelButton->click();
    });
}

// The cases include a family that is not installed, a size that is not listed and a style text
// that is not recognised, so the fields count and not just the list rows.
TEST_F(FontDialogTest, OkAppliesNameStyleAndSize)
{
    struct Case {
        QString name, style, size;
        bool bold, italic;
    };
    const Case cases[] = {
        {QStringLiteral("DejaVu Serif"), QStringLiteral("粗斜体"), QStringLiteral("24"), true, true},
        {QStringLiteral("NoSuchFontTavrin"), QStringLiteral("常规"), QStringLiteral("12"), false, false},
        {QStringLiteral("DejaVu Sans"), QStringLiteral("斜体"), QStringLiteral("100"), false, true},
        // A text that is no style name leaves the style as it was (bold, as designed).
        {QStringLiteral("宋体"), QStringLiteral("bold"), QStringLiteral("30"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        open();
        openDialog([&c](FontDialog& d) {
            retype(d.familyEdit, c.name);
            retype(d.styleEdit, c.style);
            retype(d.sizeEdit, c.size);
            d.okButton->click();
        });
        const QFont font = parts(*form).textDisplay->font();
        // QFont::family() returns the name that was asked for, not the face that is drawn, so
        // NoSuchFontTavrin must come back unchanged although no such font exists.
        EXPECT_EQ(font.family(), c.name);
        EXPECT_EQ(font.bold(), c.bold);
        EXPECT_EQ(font.italic(), c.italic);
        EXPECT_EQ(QString::number(font.pointSize()), c.size);
        EXPECT_EQ(form->textColor(), Lime);
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(std::filesystem::exists(iniPath())) << "nothing is written before the main window closes";
}

TEST_F(FontDialogTest, CancelAndTheCloseBoxKeepEverything)
{
    const std::vector<std::pair<const char*, std::function<void(FontDialog&)>>> ways{
        {"取消", [](FontDialog& d) { d.cancelButton->click(); }},
        {"close box", [](FontDialog& d) { d.close(); }},
    };
    // One window serves both ways of leaving, so a change that slipped through in the first round
    // would still be there in the second.
    open();
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        openDialog([&leave](FontDialog& d) {
            retype(d.familyEdit, QStringLiteral("DejaVu Serif"));
            retype(d.sizeEdit, QStringLiteral("12"));
            pickColor(d.textColorSwatch, Orange);
            pickColor(d.reminderColorSwatch, Navy);
            pickColor(d.backgroundColorSwatch, Orange);
            leave(d);
            // The dialog object lives until the menu command returns, so its result can still be
            // read after it has closed.
            EXPECT_NE(d.result(), QDialog::Accepted);
        });
        const QFont font = parts(*form).textDisplay->font();
        EXPECT_EQ(font.family(), QStringLiteral("宋体"));
        EXPECT_EQ(font.pointSize(), 60);
        // The countdown holds its colours as text and the comparison is exact, so the lower-case
        // "clred" must survive as it is. The checks below cover the colours actually drawn with.
        EXPECT_EQ(parts(*form).countdown.textColor(), "clLime");
        EXPECT_EQ(parts(*form).countdown.reminderColor(), "clred");
        EXPECT_EQ(form->textColor(), Lime);
        EXPECT_EQ(parts(*form).ledDisplay->backColor(), Black);
        EXPECT_EQ(form->windowColor(), Black);
    }
}

TEST_F(FontDialogTest, OkAppliesTheColoursAtOnceAndTheCloseStoresThem)
{
    open();
    openDialog([](FontDialog& d) {
        pickColor(d.textColorSwatch, Orange);
        pickColor(d.reminderColorSwatch, Navy);
        pickColor(d.backgroundColorSwatch, Navy);
        d.okButton->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    // Orange has no colour name, so it is written as hexadecimal with blue first: blue 0 gives 00,
    // green 128 gives 80 and red 255 gives FF, hence $000080FF. Navy has a name and is stored
    // under it.
    EXPECT_EQ(parts(*form).countdown.textColor(), "$000080FF");
    EXPECT_EQ(parts(*form).countdown.reminderColor(), "clNavy");
    EXPECT_EQ(form->textColor(), Orange);
    // Window and LED share the new background at once; the LED's lit colour waits for the next load.
    EXPECT_EQ(parts(*form).ledDisplay->backColor(), Navy);
    EXPECT_EQ(parts(*form).ledDisplay->segOffColor(), Navy);
    EXPECT_EQ(form->windowColor(), Navy);
    EXPECT_EQ(parts(*form).textDisplay->palette().color(QPalette::Window), Navy);
    EXPECT_EQ(parts(*form).ledDisplay->segOnColor(), Lime);
    // This has to come before the close below, which writes the file. Up to here the new colours
    // live only in the running window.
    EXPECT_FALSE(std::filesystem::exists(iniPath()));

    form->close();
    // iniHasLine compares whole lines including the line end, so a longer value that merely begins
    // with the expected text does not pass.
    EXPECT_TRUE(iniHasLine("labelfontcolor=$000080FF")) << iniBytes();
    EXPECT_TRUE(iniHasLine("labelfontonecolor=clNavy"));
    EXPECT_TRUE(iniHasLine("backcolor=clNavy"));
}

// Name and style take effect before the empty size fails to convert to a number; size and colours
// do not. The result is therefore partly applied: a new family in italics, still at 60 points and
// in the old colours.
TEST_F(FontDialogTest, EmptySizeAppliesOnlyNameAndStyle)
{
    open();
    openDialog([](FontDialog& d) {
        retype(d.familyEdit, QStringLiteral("DejaVu Serif"));
        clickItem(d.styleList, QStringLiteral("斜体"));
        retype(d.sizeEdit, QString());
        pickColor(d.textColorSwatch, Orange);
        pickColor(d.backgroundColorSwatch, Navy);
        d.okButton->click();
    });
    // An ASSERT, because the lines below read the first message and must not run on an empty list.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Tavrin"));
    EXPECT_EQ(messages[0].text, QStringLiteral("'' is not a valid integer value."));
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);

    const QFont font = parts(*form).textDisplay->font();
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(font.italic());
    EXPECT_FALSE(font.bold());
    EXPECT_EQ(font.pointSize(), 60);
    EXPECT_EQ(parts(*form).countdown.textColor(), "clLime");
    EXPECT_EQ(form->textColor(), Lime);
    EXPECT_EQ(parts(*form).ledDisplay->backColor(), Black);
}

TEST_F(FontDialogTest, DoubleClickOnTheFreeAreaThanks)
{
    open();
    openDialog([this](FontDialog& d) {
        // A widget that does not handle a double click passes it on to its parent, so the dialog
        // may see this one as well and must not take it for a click on its own free area.
        QTest::mouseDClick(d.swatchHintLabel, Qt::LeftButton);
        QTest::mouseRelease(d.swatchHintLabel, Qt::LeftButton);
        EXPECT_TRUE(messages.empty()) << "a control is no free area";

        QTest::mouseDClick(&d, Qt::LeftButton, {}, QPoint(10, 300));
        QTest::mouseRelease(&d, Qt::LeftButton, {}, QPoint(10, 300));
        // On failure this leaves the step before the cancel click. whenModal then reports the open
        // dialog and rejects it, so the run does not hang.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, QStringLiteral("提示"));
        for (const QString& text : {messages[0].text, d.creditLabel->text()}) {
            EXPECT_TRUE(text.contains(QStringLiteral("Tavrin"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("www")) || text.contains(QStringLiteral("http")));
        }
        d.cancelButton->click();
    });
}

// The three fields are changed first, so that an accidental OK would show up afterwards as a
// different font.
TEST_F(FontDialogTest, EnterConfirmsNothingAndEscapeCancels)
{
    open();
    openDialog([](FontDialog& d) {
        retype(d.familyEdit, QStringLiteral("DejaVu Serif"));
        retype(d.styleEdit, QStringLiteral("斜体"));
        retype(d.sizeEdit, QStringLiteral("12"));
        // No button is the default: Enter in a field or a list leaves the dialog open.
        for (QWidget* control : std::initializer_list<QWidget*>{d.familyList, d.familyEdit, d.styleEdit, d.styleList, d.sizeEdit,
                                                                 d.sizeList}) {
            // Return and the keypad's Enter are different keys in Qt, so each control gets both. A
            // field passes on the key it does not use, and QDialog would then press a default
            // button; buttons in a dialog become default by themselves unless autoDefault is off.
            for (const EnterKey& enter : EnterKeys) {
                control->setFocus(Qt::TabFocusReason);
                QTest::keyClick(control, enter.key, enter.modifiers);
                ASSERT_TRUE(d.isVisible()) << enter.name << " on " << control->metaObject()->className();
            }
        }
        // The key goes to a list, not to the dialog itself, so this also shows that Escape works
        // while a control has the focus.
        QTest::keyClick(d.sizeList, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible()) << "Escape cancels";
        EXPECT_NE(d.result(), QDialog::Accepted);
    });
    const QFont font = parts(*form).textDisplay->font();
    EXPECT_EQ(font.family(), QStringLiteral("宋体"));
    EXPECT_FALSE(font.italic());
    EXPECT_EQ(font.pointSize(), 60);
    EXPECT_TRUE(messages.empty());
}

TEST_F(FontDialogTest, EnterOnAFocusedButtonPressesThatButton)
{
    open();
    // Cancel has to come first. Both rounds use the same window, and after OK the size would be
    // 12, so the cancel round could no longer expect 60.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "确定" : "取消");
        openDialog([ok](FontDialog& d) {
            retype(d.sizeEdit, QStringLiteral("12"));
            QPushButton* button = ok ? d.okButton : d.cancelButton;
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Return);
            EXPECT_EQ(d.result() == QDialog::Accepted, ok);
        });
        EXPECT_EQ(parts(*form).textDisplay->font().pointSize(), ok ? 12 : 60);
    }
}

TEST_F(FontDialogTest, SizeIsHeldAsAtStartUpSoTheSavedSizeIsTheShownOne)
{
    struct Case {
        const char* typed;
        // Zero falls back to 60, and not to the 30 the window was opened with. From 1 to 1000 the
        // size is kept, and anything larger is held at 1000, so 1001 and 99999 both show 1000.
        int shown;
    } const cases[] = {
        {"0", 60}, {"000", 60}, {"1", 1}, {"1000", 1000}, {"1001", 1000}, {"99999", 1000}, {"2147483647", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Written again in each round, because the round before saved its own size on closing.
        writeIni({"labelfontsize=30"});
        open();
        openDialog([&c](FontDialog& d) {
            retype(d.sizeEdit, QString::fromLatin1(c.typed));
            d.okButton->click();
        });
        EXPECT_EQ(parts(*form).textDisplay->font().pointSize(), c.shown);
        form->close();
        EXPECT_TRUE(iniHasLine("labelfontsize=" + std::to_string(c.shown))) << iniBytes();
        // Opens a second window from the file just saved. A size that was limited on screen but
        // saved as typed would already have failed the line check above.
        EXPECT_EQ(parts(open()).textDisplay->font().pointSize(), c.shown) << "the next start shows the same";
        form->close();
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(FontDialogTest, TheWindowsChineseNamesAreListedAndTheCurrentRowsShown)
{
    // 宋体 and its kin are drawn in an installed face, so they are offered like installed ones.
    const QStringList mapped = [] {
        QStringList names;
        // Only names for which a substitute face is found on this machine are kept, so what the
        // list must hold depends on the installed fonts.
        for (const QString& name : windowsChineseFontNames())
            if (!chineseFontSubstitutes(name).isEmpty())
                names << name;
        return names;
    }();
    // The checks on 宋体 below need a substitute for it, so the test stops here with a clear reason
    // on a machine without one.
    ASSERT_TRUE(mapped.contains(QStringLiteral("宋体"))) << "no Simplified Chinese face installed";

    struct Case {
        const char* size;
        const char* shownRow; // the size list's row in view: the selected one, else the nearest
    } const cases[] = {{"60", "72"}, {"30", "30"}, {"21", "20"}, {"5", "8"}, {"1000", "72"}};
    // 30 has a row and is selected. 21 has none, so nothing is selected and row 20 is brought into
    // view; in the same way 5 shows the row 8 and 1000 the row 72.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        writeIni({std::string("labelfontsize=") + c.size});
        open();
        openDialog([&](FontDialog& d) {
            for (const QString& name : mapped)
                EXPECT_EQ(d.familyList->findItems(name, Qt::MatchExactly).size(), 1) << name.toStdString();
            EXPECT_EQ(chosen(d.familyList), QStringLiteral("宋体"));
            const auto inView = [](const QListWidget* list, const QString& text) {
                const auto found = list->findItems(text, Qt::MatchExactly);
                // The whole row has to lie inside the viewport; one cut off at the edge does not
                // count as in view.
                return !found.isEmpty() && list->viewport()->rect().contains(list->visualItemRect(found.first()));
            };
            EXPECT_TRUE(inView(d.familyList, QStringLiteral("宋体")));
            EXPECT_TRUE(inView(d.sizeList, QString::fromLatin1(c.shownRow)));
            // The expected choice is worked out from the list itself: the size if it has a row,
            // otherwise "(none)".
            EXPECT_EQ(chosen(d.sizeList), d.sizeList->findItems(QString::fromLatin1(c.size), Qt::MatchExactly).isEmpty()
                                              ? QStringLiteral("(none)")
                                              : QString::fromLatin1(c.size))
                << "a size not in the list is shown, not chosen";
            EXPECT_EQ(d.sizeEdit->text(), QString::fromLatin1(c.size));
            d.cancelButton->click();
        });
    }
}

TEST_F(FontDialogTest, ANameTooLongForTheListShowsWholeInATooltip)
{
    open();
    openDialog([](FontDialog& d) {
        QListWidget* list = d.familyList;
        // Sends the tooltip event straight to the viewport instead of resting the mouse there, and
        // returns the text shown, or an empty string if no tip is up. The row is scrolled into
        // view first so that the position really falls on it.
        const auto toolTipAt = [list](QListWidgetItem* item) {
            list->scrollToItem(item);
            const QPoint at = list->visualItemRect(item).center();
            QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QToolTip::hideText();
            QApplication::sendEvent(list->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // The longest name is the widest in pixels, not the one with the most characters, since
        // letters differ in width.
        QListWidgetItem* longest = nullptr;
        for (int row = 0; row < list->count(); ++row)
            if (!longest || list->fontMetrics().horizontalAdvance(list->item(row)->text())
                                > list->fontMetrics().horizontalAdvance(longest->text()))
                longest = list->item(row);
        // Without a name wider than the list there would be nothing to test, so the test fails
        // here with the reason instead of passing on a name that fits.
        ASSERT_GT(list->fontMetrics().horizontalAdvance(longest->text()), list->viewport()->width())
            << "no installed family has a name longer than the list is wide";
        // The short name is asked about first, while no tip for the longest name can still be on
        // the screen.
        EXPECT_EQ(toolTipAt(list->item(0)), QString()) << "a name that fits needs none";
        EXPECT_EQ(toolTipAt(longest), longest->text());
        QToolTip::hideText();
        d.cancelButton->click();
    });
}

TEST_F(FontDialogTest, AStoredBackgroundIsKeptUnlessAnotherIsPicked)
{
    for (const bool pick : {false, true}) {
        SCOPED_TRACE(pick ? "picked" : "kept");
        // clBtnFace is a system colour name, not a fixed colour. If OK rewrote an untouched
        // background from the colour drawn, the name would be lost from the file.
        writeIni({"backcolor=clBtnFace"});
        open();
        openDialog([pick](FontDialog& d) {
            EXPECT_EQ(d.backgroundColorSwatch->color(), tavrin::colorFromText("clBtnFace"));
            if (pick)
                pickColor(d.backgroundColorSwatch, Navy);
            // Both rounds leave through OK, so the kept name is one that has passed through the
            // dialog's apply step, not one that a cancel left alone.
            d.okButton->click();
        });
        form->close();
        EXPECT_TRUE(iniHasLine(pick ? "backcolor=clNavy" : "backcolor=clBtnFace")) << iniBytes();
    }
}
