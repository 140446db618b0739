// The time settings dialog, opened from the main window's menu and driven as a user would.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include "dialog_test_fixture.h"
#include "time_dialog_controls.h"

namespace {

// Expected when a length of 4000 is left; 3600, exactly one hour, passes without it.
const QString Warning = QStringLiteral("软件只支持分钟的倒计时，超过1小时也只是显示为分钟");

// Leaves lengthEdit as a user does, with Tab to the next field.
void leaveEdit1(TimeDialog& d)
{
    // The field needs the focus first, because the check under test runs when the focus moves
    // away. An ASSERT here ends only this helper, not the test that called it.
    controls(d).lengthEdit->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(controls(d).lengthEdit->hasFocus());
    QTest::keyClick(controls(d).lengthEdit, Qt::Key_Tab);
    EXPECT_TRUE(controls(d).reminderEdit->hasFocus());
}

} // namespace

class TimeDialogTest : public DialogTest {
protected:
    // Opens the dialog from the menu and runs `step` on it.
    void openDialog(std::function<void(TimeDialog&)> step)
    {
        // The step is registered before the trigger that opens the dialog. Each test's step ends
        // by closing the dialog, and the checks after openDialog() rely on it being closed by
        // then.
        whenModal<TimeDialog>(step);
        parts(*form).editTimeAction->trigger();
    }
    // The dialog of the latest opening, which the window keeps until the next one.
    TimeDialog* latestDialog() const { return form->findChild<TimeDialog*>(); }
};

TEST_F(TimeDialogTest, IsTheDesignedForm)
{
    open().move(200, 200); // away from the screen's edges, so that centring is not clamped
    openDialog([this](TimeDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("设置时间"));
        EXPECT_EQ(d.size(), QSize(289, 173));
        EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "fixed frame";
        EXPECT_EQ(d.font().pixelSize(), 16);
        EXPECT_EQ(controls(d).lengthEdit->font().pixelSize(), 13);
        EXPECT_TRUE(controls(d).lengthEdit->inputMethodHints() & Qt::ImhDigitsOnly);
        EXPECT_EQ(d.focusWidget(), controls(d).lengthEdit) << "the first field of the tab order";
        const TimeDialogControls c = controls(d);
        // Each Tab goes to whichever widget has the focus, starting from lengthEdit. The last
        // entry is lengthEdit again, which proves that the order is a closed ring of five.
        for (QWidget* next : std::initializer_list<QWidget*>{c.reminderEdit, c.ledCheck, c.okButton, c.cancelButton, c.lengthEdit}) {
            QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(d.focusWidget(), next) << next->metaObject()->className();
        }
        EXPECT_EQ(controls(d).ledCheck->text(), QStringLiteral("时间显示为LED格式"));
        EXPECT_EQ(controls(d).okButton->text(), QStringLiteral("确定"));
        EXPECT_EQ(controls(d).cancelButton->text(), QStringLiteral("取消"));
        // Centred on the main window.
        EXPECT_LE((d.geometry().center() - form->geometry().center()).manhattanLength(), 2);
        controls(d).cancelButton->click();
    });
}

TEST_F(TimeDialogTest, OpeningPausesTheCountdownAndShowsTheStoredValues)
{
    writeIni({"showled=1", "time=300", "oneover=20"});
    open();
    parts(*form).startAction->trigger();
    ASSERT_TRUE(parts(*form).tickTimer->enabled());
    // One tick takes 300 to 299. With 04:59 on display, a paused countdown can be told from one
    // that was set back to 05:00.
    form->tick();
    ASSERT_EQ(form->displayText(), QStringLiteral("04:59"));

    openDialog([this](TimeDialog& d) {
        EXPECT_FALSE(parts(*form).tickTimer->enabled());
        EXPECT_TRUE(controls(d).ledCheck->isChecked());
        // The field shows the stored length of 300, not the 299 seconds that remain.
        EXPECT_EQ(controls(d).lengthEdit->text(), QStringLiteral("300"));
        EXPECT_EQ(controls(d).reminderEdit->text(), QStringLiteral("20"));
        controls(d).cancelButton->click();
    });
    EXPECT_FALSE(parts(*form).tickTimer->enabled()) << "stays paused after Cancel";
    EXPECT_EQ(form->displayText(), QStringLiteral("04:59"));

    // Each opening is a new dialog that reads the file again.
    writeIni({"time=", "oneover=7"});
    // This file has no showled line, which gives a clear check box, and an empty time, which
    // appears as an empty field rather than as a default. Neither raises a message.
    openDialog([](TimeDialog& d) {
        EXPECT_FALSE(controls(d).ledCheck->isChecked());
        EXPECT_EQ(controls(d).lengthEdit->text(), QString());
        EXPECT_EQ(controls(d).reminderEdit->text(), QStringLiteral("7"));
        controls(d).cancelButton->click();
    });
    EXPECT_TRUE(messages.empty());
}

TEST_F(TimeDialogTest, CancelEscapeAndTheCloseBoxWriteNothing)
{
    // Each way of leaving is a function run as the last act of the step, so all three start from
    // the same edited dialog.
    const std::vector<std::pair<const char*, std::function<void(TimeDialog&)>>> ways{
        {"取消", [](TimeDialog& d) { controls(d).cancelButton->click(); }},
        {"close box", [](TimeDialog& d) { d.close(); }},
        {"Escape", [](TimeDialog& d) { QTest::keyClick(controls(d).reminderEdit, Qt::Key_Escape); }},
    };
    writeIni({"showled=0", "time=300", "oneover=20"});
    // Comparing bytes rather than values also catches a rewrite that keeps the values but changes
    // the order or the line ends.
    const std::string before = iniBytes();
    open();
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        openDialog([&leave](TimeDialog& d) {
            // All three controls get values that differ from the file, so a change that slipped
            // through would show in the file, in the displayed length or in the choice of display.
            retype(controls(d).lengthEdit, QStringLiteral("90"));
            retype(controls(d).reminderEdit, QStringLiteral("5"));
            controls(d).ledCheck->setChecked(true);
            leave(d);
        });
        // The closed dialog still exists as a hidden child of the window. findChild() returns null
        // if there is none, so this is checked before the pointer is used.
        ASSERT_TRUE(latestDialog());
        EXPECT_FALSE(latestDialog()->isVisible());
        EXPECT_EQ(iniBytes(), before);
        EXPECT_EQ(form->displayText(), QStringLiteral("05:00"));
        EXPECT_TRUE(parts(*form).textDisplay->isVisible());
    }
}

TEST_F(TimeDialogTest, EnterConfirmsNothingAndEscapeCancels)
{
    writeIni({"showled=0", "time=300", "oneover=20"});
    const std::string before = iniBytes();
    open();
    openDialog([](TimeDialog& d) {
        retype(controls(d).reminderEdit, QStringLiteral("5"));
        retype(controls(d).lengthEdit, QStringLiteral("90"));
        controls(d).ledCheck->setChecked(true);
        // No button is the default: Enter in a field or on the check box leaves the dialog open.
        const TimeDialogControls c = controls(d);
        for (QWidget* control : std::initializer_list<QWidget*>{c.lengthEdit, c.reminderEdit, c.ledCheck}) {
            for (const EnterKey& enter : EnterKeys) {
                // The focus is set again for each key, so that a key which moved it could not make
                // the next one land on another control.
                control->setFocus(Qt::TabFocusReason);
                QTest::keyClick(control, enter.key, enter.modifiers);
                ASSERT_TRUE(d.isVisible()) << enter.name << " on " << control->metaObject()->className();
            }
        }
        EXPECT_TRUE(controls(d).ledCheck->isChecked()) << "Enter does not toggle the check box";
        // The check box has the focus at this point, being the last control of the loop, so Escape
        // is shown to reach the dialog from there.
        QTest::keyClick(controls(d).ledCheck, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible()) << "Escape cancels";
    });
    EXPECT_EQ(iniBytes(), before);
    EXPECT_EQ(form->displayText(), QStringLiteral("05:00"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(TimeDialogTest, EnterOnAFocusedButtonPressesThatButton)
{
    writeIni({"showled=0", "time=300", "oneover=20"});
    const std::string before = iniBytes();
    open();
    openDialog([](TimeDialog& d) {
        retype(controls(d).lengthEdit, QStringLiteral("90"));
        // With no default button, Enter acts through the focus alone. The same edit is made twice:
        // Return on the cancel button leaves the file as it was, and Return on the OK button
        // stores 90, shown as 01:30.
        controls(d).cancelButton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(controls(d).cancelButton, Qt::Key_Return);
    });
    EXPECT_EQ(iniBytes(), before) << "取消";
    openDialog([](TimeDialog& d) {
        retype(controls(d).lengthEdit, QStringLiteral("90"));
        controls(d).okButton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(controls(d).okButton, Qt::Key_Return);
    });
    EXPECT_TRUE(iniHasLine("time=90")) << "确定: " << iniBytes();
    EXPECT_EQ(form->displayText(), QStringLiteral("01:30"));
}

TEST_F(TimeDialogTest, FieldsTakeDigitsOnly)
{
    open();
    openDialog([](TimeDialog& d) {
        for (QLineEdit* edit : {controls(d).lengthEdit, controls(d).reminderEdit}) {
            // Typed characters are filtered one by one: the letters, the space, the minus sign and
            // the Chinese character drop out, and the digits around them stay, giving 901.
            retype(edit, QStringLiteral("9a0 b-时1"));
            EXPECT_EQ(edit->text(), QStringLiteral("901"));
            // Backspace takes the 1 away and leaves 90; Return then adds nothing to the text.
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_EQ(edit->text(), QStringLiteral("90"));

            // Pasted text cannot bring letters in either.
            QGuiApplication::clipboard()->setText(QStringLiteral("12ab"));
            edit->paste();
            // A mixed paste is refused as a whole. Its digits are not picked out as they are in
            // typing, or the field would read 9012 here.
            EXPECT_EQ(edit->text(), QStringLiteral("90"));
            QGuiApplication::clipboard()->setText(QStringLiteral("12"));
            edit->paste();
            // A paste of digits alone goes in at the cursor, after the 90. This shows that the
            // refusal above came from the letters and not from pasting as such.
            EXPECT_EQ(edit->text(), QStringLiteral("9012"));
        }
        EXPECT_TRUE(d.isVisible()) << "Enter in a field does not press 确定";
        controls(d).cancelButton->click();
    });
}

TEST_F(TimeDialogTest, TypingReplacesTheValueOfAFieldTheFocusEnters)
{
    writeIni({"time=90", "oneover=15"});
    open();
    openDialog([](TimeDialog& d) {
        ASSERT_TRUE(controls(d).lengthEdit->hasFocus()) << "the opening gives the length field the focus";
        // type() is used here instead of retype(), so that the old value is replaced only if
        // entering the field selected it. Otherwise the 90 would still be there beside the 75.
        type(controls(d).lengthEdit, QStringLiteral("75"));
        EXPECT_EQ(controls(d).lengthEdit->text(), QStringLiteral("75"));
        controls(d).okButton->click();
    });
    EXPECT_TRUE(iniHasLine("time=75")) << iniBytes();
    EXPECT_EQ(form->displayText(), QStringLiteral("01:15"));

    openDialog([this](TimeDialog& d) {
        QTest::keyClick(controls(d).lengthEdit, Qt::Key_Tab);
        ASSERT_TRUE(controls(d).reminderEdit->hasFocus());
        type(controls(d).reminderEdit, QStringLiteral("5"));
        EXPECT_EQ(controls(d).reminderEdit->text(), QStringLiteral("5"));
        // Qt reports Shift+Tab as Key_Backtab with the shift modifier. Going backwards counts as
        // an entry too, so the 8 replaces the 75.
        QTest::keyClick(controls(d).reminderEdit, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(controls(d).lengthEdit->hasFocus());
        type(controls(d).lengthEdit, QStringLiteral("8"));
        EXPECT_EQ(controls(d).lengthEdit->text(), QStringLiteral("8"));

        // The dialog losing the focus to another window and getting it back is no entry: what
        // is typed next goes on from the cursor.
        QWidget other;
        other.show();
        // Activating another window and then the dialog again takes the focus from the field and
        // returns it without a move between fields. The old 8 must not be selected by this, so the
        // 0 lands after it and gives 80.
        QApplication::setActiveWindow(&other);
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(controls(d).lengthEdit->hasFocus());
        type(controls(d).lengthEdit, QStringLiteral("0"));
        EXPECT_EQ(controls(d).lengthEdit->text(), QStringLiteral("80"));

        // A click places the cursor where it falls, here before the first digit.
        QTest::mouseClick(controls(d).reminderEdit, Qt::LeftButton, {}, QPoint(1, controls(d).reminderEdit->height() / 2));
        ASSERT_TRUE(controls(d).reminderEdit->hasFocus());
        EXPECT_FALSE(controls(d).reminderEdit->hasSelectedText());
        // The field holds the 5 typed before. With the cursor in front of it and nothing selected,
        // the 1 makes 15; a selected 5 would have been replaced, leaving 1.
        type(controls(d).reminderEdit, QStringLiteral("1"));
        EXPECT_EQ(controls(d).reminderEdit->text(), QStringLiteral("15"));
        controls(d).okButton->click();
    });
    EXPECT_TRUE(iniHasLine("time=80")) << iniBytes();
    EXPECT_TRUE(iniHasLine("oneover=15")) << iniBytes();
}

TEST_F(TimeDialogTest, LeavingTheLengthFieldChecksIt)
{
    // An empty list of expected messages means that the field is left without any box.
    struct Case {
        const char* typed;
        std::vector<Message> expected;
    };
    // The last two inputs fail for different reasons: one has no digits at all, while 99999999999
    // is all digits but too large for a 32-bit integer, whose limit is 2147483647.
    const Case cases[] = {
        {"3600", {}},
        {"4000", {{QStringLiteral("提示"), Warning, QMessageBox::NoIcon}}},
        {"", {{QStringLiteral("Tavrin"), QStringLiteral("'' is not a valid integer value."), QMessageBox::Critical}}},
        {"99999999999",
         {{QStringLiteral("Tavrin"), QStringLiteral("'99999999999' is not a valid integer value."),
           QMessageBox::Critical}}},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The list belongs to the fixture and outlives each dialog, so the previous case's
        // messages have to go before this one is counted.
        messages.clear();
        openDialog([&c](TimeDialog& d) {
            retype(controls(d).lengthEdit, QString::fromLatin1(c.typed));
            leaveEdit1(d);
            // The check only reports: even a refused value stays in the field, and the focus still
            // moves on to reminderEdit.
            EXPECT_EQ(controls(d).lengthEdit->text(), QString::fromLatin1(c.typed)) << "kept as typed";
            controls(d).cancelButton->click();
        });
        // This must be an ASSERT, since the loop below uses the size of one list to index the
        // other.
        ASSERT_EQ(messages.size(), c.expected.size());
        for (std::size_t i = 0; i < messages.size(); ++i) {
            EXPECT_EQ(messages[i].caption, c.expected[i].caption);
            EXPECT_EQ(messages[i].text, c.expected[i].text);
            EXPECT_EQ(messages[i].icon, c.expected[i].icon);
        }
    }
}

TEST_F(TimeDialogTest, OkWritesTheFieldsAsTypedAndReloads)
{
    struct Case {
        const char* time;
        const char* oneover;
        bool led;
        const char* shown;
    };
    // 90 is shown as 01:30 and 4000 as 66:40, since 66 * 60 + 40 = 4000; minutes do not roll over
    // into hours. 45 and the default of 60 appear as bare seconds.
    const Case cases[] = {
        {"90", "15", false, "01:30"},
        {"4000", "10", false, "66:40"},
        {"45", "5", true, "45"},
        {"", "", false, "60"}, // stored empty, read back as the loader's default
    };
    writeIni({"showled=1", "time=300", "oneover=20"});
    open();
    // The cases build on each other, as each dialog opens with what the last one stored. The third
    // opens with 4000, and moving from lengthEdit to reminderEdit then raises the warning that is
    // cleared inside the step.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        openDialog([this, &c](TimeDialog& d) {
            // lengthEdit last, so that it is not left before 确定.
            retype(controls(d).reminderEdit, QString::fromLatin1(c.oneover));
            messages.clear(); // leaving lengthEdit with the previous case's value
            retype(controls(d).lengthEdit, QString::fromLatin1(c.time));
            controls(d).ledCheck->setChecked(c.led);
            // click() presses the button without giving it the focus, so lengthEdit is not left
            // and its check does not run before the values are stored.
            controls(d).okButton->click();
        });
        ASSERT_TRUE(latestDialog());
        EXPECT_FALSE(latestDialog()->isVisible());
        EXPECT_TRUE(iniHasLine(std::string("showled=") + (c.led ? "1" : "0")));
        // The text goes into the file as typed: 4000 is not cut down, and an empty field gives a
        // line that ends at the equals sign.
        EXPECT_TRUE(iniHasLine(std::string("time=") + c.time)) << iniBytes();
        EXPECT_TRUE(iniHasLine(std::string("oneover=") + c.oneover)) << iniBytes();
        EXPECT_EQ(form->displayText(), QString::fromLatin1(c.shown));
        // Both displays carry the same text whichever is visible, so switching between them needs
        // no further update.
        EXPECT_EQ(parts(*form).ledDisplay->caption(), QString::fromLatin1(c.shown));
        // The display mode switches at once.
        EXPECT_EQ(parts(*form).ledDisplay->isVisible(), c.led);
        EXPECT_EQ(parts(*form).textDisplay->isVisible(), !c.led);
        EXPECT_FALSE(parts(*form).tickTimer->enabled()) << "waits for Start";
        // 4000 warns when the field is left, not on 确定.
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(TimeDialogTest, RefusedWriteKeepsTheDialogOpenWithWhatWasTyped)
{
    writeIni({"showled=0", "time=300", "oneover=20"});
    // By default permissions() replaces the whole mode, so this takes away the owner's right to
    // write and leaves the file readable for the dialog and for iniBytes().
    std::filesystem::permissions(iniPath(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const std::string before = iniBytes();
    open();
    openDialog([this](TimeDialog& d) {
        retype(controls(d).lengthEdit, QStringLiteral("90"));
        controls(d).okButton->click();
        // The count is asserted before messages[0] is read. The 90 is a valid length, so the one
        // message can only be about the write.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, QStringLiteral("Tavrin"));
        EXPECT_EQ(messages[0].text,
                  QStringLiteral("Unable to write to %1.").arg(QString::fromStdString(iniPath().string())));
        EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(controls(d).lengthEdit->text(), QStringLiteral("90"));
        EXPECT_EQ(form->displayText(), QStringLiteral("05:00")) << "no reload";

        // Once the file may be written, the same click goes through.
        std::filesystem::permissions(iniPath(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
        // The typed 90 is still in the field, so nothing has to be entered again. The count of one
        // message after the step shows that this second click raised none.
        controls(d).okButton->click();
    });
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_NE(iniBytes(), before);
    EXPECT_EQ(form->displayText(), QStringLiteral("01:30"));
}

TEST_F(TimeDialogTest, ALengthGivenForTheRunHoldsUntilTheDialogSaves)
{
    // afterReset tells the two sources apart: 3 is the length given for the run, 60 the one in
    // set.ini.
    struct Row {
        const char* name;
        bool save;
        const char* afterReset;
    } rows[] = {
        {"取消 keeps the given length", false, "3"},
        {"确定 saves set.ini's values, which rule from then on", true, "60"},
    };
    for (const Row& r : rows) {
        writeIni({"time=60", "oneover=10"});
        // The window is built here instead of through open(), because the length is given between
        // construction and show().
        form = std::make_unique<MainWindow>(iniPath(), cues);
        form->countGivenLength({3, std::nullopt});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        openDialog([&r](TimeDialog& d) {
            // The given length of 3 does not appear in the dialog, so confirming without an edit
            // writes 60 and not 3.
            EXPECT_EQ(controls(d).lengthEdit->text(), QStringLiteral("60")) << r.name << ": set.ini's values";
            (r.save ? controls(d).okButton : controls(d).cancelButton)->click();
        });
        // This calls the window's own reset(), which puts the length now in force on display: 3
        // after cancelling, 60 after saving.
        form->reset();
        EXPECT_EQ(form->displayText(), QString::fromUtf8(r.afterReset)) << r.name;
        EXPECT_TRUE(iniHasLine("time=60")) << r.name;
        // Unlike form->reset() above, this is the unique_ptr's reset(). It destroys the window, so
        // the next row starts with a fresh file and a new window that has not yet been given a
        // length.
        form.reset();
    }
}
