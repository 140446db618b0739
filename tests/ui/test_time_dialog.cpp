// The time settings dialog, opened from the main window's menu and driven as a user would.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include "dialog_test_fixture.h"
#include "time_dialog_controls.h"

namespace {

const QString Warning = QStringLiteral("软件只支持分钟的倒计时，超过1小时也只是显示为分钟");

// Leaves lengthEdit as a user does, with Tab to the next field.
void LeaveEdit1(TimeDialog& d)
{
    Controls(d).lengthEdit->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Controls(d).lengthEdit->hasFocus());
    QTest::keyClick(Controls(d).lengthEdit, Qt::Key_Tab);
    EXPECT_TRUE(Controls(d).reminderEdit->hasFocus());
}

} // namespace

class TimeDialogTest : public DialogTest {
protected:
    // Opens the dialog from the menu and runs `step` on it.
    void OpenDialog(std::function<void(TimeDialog&)> step)
    {
        WhenModal<TimeDialog>(step);
        Parts(*form).editTimeAction->trigger();
    }
    // The dialog of the latest opening, which the window keeps until the next one.
    TimeDialog* LatestDialog() const { return form->findChild<TimeDialog*>(); }
};

TEST_F(TimeDialogTest, IsTheDesignedForm)
{
    Open().move(200, 200); // away from the screen's edges, so that centring is not clamped
    OpenDialog([this](TimeDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("设置时间"));
        EXPECT_EQ(d.size(), QSize(289, 173));
        EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "fixed frame";
        EXPECT_EQ(d.font().pixelSize(), 16);
        EXPECT_EQ(Controls(d).lengthEdit->font().pixelSize(), 13);
        EXPECT_TRUE(Controls(d).lengthEdit->inputMethodHints() & Qt::ImhDigitsOnly);
        EXPECT_EQ(d.focusWidget(), Controls(d).lengthEdit) << "the first field of the tab order";
        const TimeDialogControls c = Controls(d);
        for (QWidget* next : std::initializer_list<QWidget*>{c.reminderEdit, c.ledCheck, c.okButton, c.cancelButton, c.lengthEdit}) {
            QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(d.focusWidget(), next) << next->metaObject()->className();
        }
        EXPECT_EQ(Controls(d).ledCheck->text(), QStringLiteral("时间显示为LED格式"));
        EXPECT_EQ(Controls(d).okButton->text(), QStringLiteral("确定"));
        EXPECT_EQ(Controls(d).cancelButton->text(), QStringLiteral("取消"));
        // Centred on the main window.
        EXPECT_LE((d.geometry().center() - form->geometry().center()).manhattanLength(), 2);
        Controls(d).cancelButton->click();
    });
}

TEST_F(TimeDialogTest, OpeningPausesTheCountdownAndShowsTheStoredValues)
{
    WriteIni({"showled=1", "time=300", "oneover=20"});
    Open();
    Parts(*form).startAction->trigger();
    ASSERT_TRUE(Parts(*form).tickTimer->Enabled());
    form->tick();
    ASSERT_EQ(form->displayText(), QStringLiteral("04:59"));

    OpenDialog([this](TimeDialog& d) {
        EXPECT_FALSE(Parts(*form).tickTimer->Enabled());
        EXPECT_TRUE(Controls(d).ledCheck->isChecked());
        EXPECT_EQ(Controls(d).lengthEdit->text(), QStringLiteral("300"));
        EXPECT_EQ(Controls(d).reminderEdit->text(), QStringLiteral("20"));
        Controls(d).cancelButton->click();
    });
    EXPECT_FALSE(Parts(*form).tickTimer->Enabled()) << "stays paused after Cancel";
    EXPECT_EQ(form->displayText(), QStringLiteral("04:59"));

    // Each opening is a new dialog that reads the file again.
    WriteIni({"time=", "oneover=7"});
    OpenDialog([](TimeDialog& d) {
        EXPECT_FALSE(Controls(d).ledCheck->isChecked());
        EXPECT_EQ(Controls(d).lengthEdit->text(), QString());
        EXPECT_EQ(Controls(d).reminderEdit->text(), QStringLiteral("7"));
        Controls(d).cancelButton->click();
    });
    EXPECT_TRUE(messages.empty());
}

TEST_F(TimeDialogTest, CancelEscapeAndTheCloseBoxWriteNothing)
{
    const std::vector<std::pair<const char*, std::function<void(TimeDialog&)>>> ways{
        {"取消", [](TimeDialog& d) { Controls(d).cancelButton->click(); }},
        {"close box", [](TimeDialog& d) { d.close(); }},
        {"Escape", [](TimeDialog& d) { QTest::keyClick(Controls(d).reminderEdit, Qt::Key_Escape); }},
    };
    WriteIni({"showled=0", "time=300", "oneover=20"});
    const std::string before = IniBytes();
    Open();
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        OpenDialog([&leave](TimeDialog& d) {
            Retype(Controls(d).lengthEdit, QStringLiteral("90"));
            Retype(Controls(d).reminderEdit, QStringLiteral("5"));
            Controls(d).ledCheck->setChecked(true);
            leave(d);
        });
        ASSERT_TRUE(LatestDialog());
        EXPECT_FALSE(LatestDialog()->isVisible());
        EXPECT_EQ(IniBytes(), before);
        EXPECT_EQ(form->displayText(), QStringLiteral("05:00"));
        EXPECT_TRUE(Parts(*form).textDisplay->isVisible());
    }
}

TEST_F(TimeDialogTest, EnterConfirmsNothingAndEscapeCancels)
{
    WriteIni({"showled=0", "time=300", "oneover=20"});
    const std::string before = IniBytes();
    Open();
    OpenDialog([](TimeDialog& d) {
        Retype(Controls(d).reminderEdit, QStringLiteral("5"));
        Retype(Controls(d).lengthEdit, QStringLiteral("90"));
        Controls(d).ledCheck->setChecked(true);
        // No button is the default: Enter in a field or on the check box leaves the dialog open.
        const TimeDialogControls c = Controls(d);
        for (QWidget* control : std::initializer_list<QWidget*>{c.lengthEdit, c.reminderEdit, c.ledCheck}) {
            for (const EnterKey& enter : EnterKeys) {
                control->setFocus(Qt::TabFocusReason);
                QTest::keyClick(control, enter.key, enter.modifiers);
                ASSERT_TRUE(d.isVisible()) << enter.name << " on " << control->metaObject()->className();
            }
        }
        EXPECT_TRUE(Controls(d).ledCheck->isChecked()) << "Enter does not toggle the check box";
        QTest::keyClick(Controls(d).ledCheck, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible()) << "Escape cancels";
    });
    EXPECT_EQ(IniBytes(), before);
    EXPECT_EQ(form->displayText(), QStringLiteral("05:00"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(TimeDialogTest, EnterOnAFocusedButtonPressesThatButton)
{
    WriteIni({"showled=0", "time=300", "oneover=20"});
    const std::string before = IniBytes();
    Open();
    OpenDialog([](TimeDialog& d) {
        Retype(Controls(d).lengthEdit, QStringLiteral("90"));
        Controls(d).cancelButton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Controls(d).cancelButton, Qt::Key_Return);
    });
    EXPECT_EQ(IniBytes(), before) << "取消";
    OpenDialog([](TimeDialog& d) {
        Retype(Controls(d).lengthEdit, QStringLiteral("90"));
        Controls(d).okButton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Controls(d).okButton, Qt::Key_Return);
    });
    EXPECT_TRUE(IniHasLine("time=90")) << "确定: " << IniBytes();
    EXPECT_EQ(form->displayText(), QStringLiteral("01:30"));
}

TEST_F(TimeDialogTest, FieldsTakeDigitsOnly)
{
    Open();
    OpenDialog([](TimeDialog& d) {
        for (QLineEdit* edit : {Controls(d).lengthEdit, Controls(d).reminderEdit}) {
            Retype(edit, QStringLiteral("9a0 b-时1"));
            EXPECT_EQ(edit->text(), QStringLiteral("901"));
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_EQ(edit->text(), QStringLiteral("90"));

            // Pasted text cannot bring letters in either.
            QGuiApplication::clipboard()->setText(QStringLiteral("12ab"));
            edit->paste();
            EXPECT_EQ(edit->text(), QStringLiteral("90"));
            QGuiApplication::clipboard()->setText(QStringLiteral("12"));
            edit->paste();
            EXPECT_EQ(edit->text(), QStringLiteral("9012"));
        }
        EXPECT_TRUE(d.isVisible()) << "Enter in a field does not press 确定";
        Controls(d).cancelButton->click();
    });
}

TEST_F(TimeDialogTest, TypingReplacesTheValueOfAFieldTheFocusEnters)
{
    WriteIni({"time=90", "oneover=15"});
    Open();
    OpenDialog([](TimeDialog& d) {
        ASSERT_TRUE(Controls(d).lengthEdit->hasFocus()) << "the opening gives the length field the focus";
        Type(Controls(d).lengthEdit, QStringLiteral("75"));
        EXPECT_EQ(Controls(d).lengthEdit->text(), QStringLiteral("75"));
        Controls(d).okButton->click();
    });
    EXPECT_TRUE(IniHasLine("time=75")) << IniBytes();
    EXPECT_EQ(form->displayText(), QStringLiteral("01:15"));

    OpenDialog([this](TimeDialog& d) {
        QTest::keyClick(Controls(d).lengthEdit, Qt::Key_Tab);
        ASSERT_TRUE(Controls(d).reminderEdit->hasFocus());
        Type(Controls(d).reminderEdit, QStringLiteral("5"));
        EXPECT_EQ(Controls(d).reminderEdit->text(), QStringLiteral("5"));
        QTest::keyClick(Controls(d).reminderEdit, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(Controls(d).lengthEdit->hasFocus());
        Type(Controls(d).lengthEdit, QStringLiteral("8"));
        EXPECT_EQ(Controls(d).lengthEdit->text(), QStringLiteral("8"));

        // The dialog losing the focus to another window and getting it back is no entry: what
        // is typed next goes on from the cursor.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(Controls(d).lengthEdit->hasFocus());
        Type(Controls(d).lengthEdit, QStringLiteral("0"));
        EXPECT_EQ(Controls(d).lengthEdit->text(), QStringLiteral("80"));

        // A click places the cursor where it falls, here before the first digit.
        QTest::mouseClick(Controls(d).reminderEdit, Qt::LeftButton, {}, QPoint(1, Controls(d).reminderEdit->height() / 2));
        ASSERT_TRUE(Controls(d).reminderEdit->hasFocus());
        EXPECT_FALSE(Controls(d).reminderEdit->hasSelectedText());
        Type(Controls(d).reminderEdit, QStringLiteral("1"));
        EXPECT_EQ(Controls(d).reminderEdit->text(), QStringLiteral("15"));
        Controls(d).okButton->click();
    });
    EXPECT_TRUE(IniHasLine("time=80")) << IniBytes();
    EXPECT_TRUE(IniHasLine("oneover=15")) << IniBytes();
}

TEST_F(TimeDialogTest, LeavingTheLengthFieldChecksIt)
{
    struct Case {
        const char* typed;
        std::vector<Message> expected;
    };
    const Case cases[] = {
        {"3600", {}},
        {"4000", {{QStringLiteral("提示"), Warning, QMessageBox::NoIcon}}},
        {"", {{QStringLiteral("Tavrin"), QStringLiteral("'' is not a valid integer value."), QMessageBox::Critical}}},
        {"99999999999",
         {{QStringLiteral("Tavrin"), QStringLiteral("'99999999999' is not a valid integer value."),
           QMessageBox::Critical}}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        OpenDialog([&c](TimeDialog& d) {
            Retype(Controls(d).lengthEdit, QString::fromLatin1(c.typed));
            LeaveEdit1(d);
            EXPECT_EQ(Controls(d).lengthEdit->text(), QString::fromLatin1(c.typed)) << "kept as typed";
            Controls(d).cancelButton->click();
        });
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
    const Case cases[] = {
        {"90", "15", false, "01:30"},
        {"4000", "10", false, "66:40"},
        {"45", "5", true, "45"},
        {"", "", false, "60"}, // stored empty, read back as the loader's default
    };
    WriteIni({"showled=1", "time=300", "oneover=20"});
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        OpenDialog([this, &c](TimeDialog& d) {
            // lengthEdit last, so that it is not left before 确定.
            Retype(Controls(d).reminderEdit, QString::fromLatin1(c.oneover));
            messages.clear(); // leaving lengthEdit with the previous case's value
            Retype(Controls(d).lengthEdit, QString::fromLatin1(c.time));
            Controls(d).ledCheck->setChecked(c.led);
            Controls(d).okButton->click();
        });
        ASSERT_TRUE(LatestDialog());
        EXPECT_FALSE(LatestDialog()->isVisible());
        EXPECT_TRUE(IniHasLine(std::string("showled=") + (c.led ? "1" : "0")));
        EXPECT_TRUE(IniHasLine(std::string("time=") + c.time)) << IniBytes();
        EXPECT_TRUE(IniHasLine(std::string("oneover=") + c.oneover)) << IniBytes();
        EXPECT_EQ(form->displayText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(Parts(*form).ledDisplay->Caption(), QString::fromLatin1(c.shown));
        // The display mode switches at once.
        EXPECT_EQ(Parts(*form).ledDisplay->isVisible(), c.led);
        EXPECT_EQ(Parts(*form).textDisplay->isVisible(), !c.led);
        EXPECT_FALSE(Parts(*form).tickTimer->Enabled()) << "waits for Start";
        // 4000 warns when the field is left, not on 确定.
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(TimeDialogTest, RefusedWriteKeepsTheDialogOpenWithWhatWasTyped)
{
    WriteIni({"showled=0", "time=300", "oneover=20"});
    std::filesystem::permissions(IniPath(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const std::string before = IniBytes();
    Open();
    OpenDialog([this](TimeDialog& d) {
        Retype(Controls(d).lengthEdit, QStringLiteral("90"));
        Controls(d).okButton->click();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, QStringLiteral("Tavrin"));
        EXPECT_EQ(messages[0].text,
                  QStringLiteral("Unable to write to %1.").arg(QString::fromStdString(IniPath().string())));
        EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Controls(d).lengthEdit->text(), QStringLiteral("90"));
        EXPECT_EQ(form->displayText(), QStringLiteral("05:00")) << "no reload";

        // Once the file may be written, the same click goes through.
        std::filesystem::permissions(IniPath(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
        Controls(d).okButton->click();
    });
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_NE(IniBytes(), before);
    EXPECT_EQ(form->displayText(), QStringLiteral("01:30"));
}

TEST_F(TimeDialogTest, ALengthGivenForTheRunHoldsUntilTheDialogSaves)
{
    struct Row {
        const char* name;
        bool save;
        const char* afterReset;
    } rows[] = {
        {"取消 keeps the given length", false, "3"},
        {"确定 saves set.ini's values, which rule from then on", true, "60"},
    };
    for (const Row& r : rows) {
        WriteIni({"time=60", "oneover=10"});
        form = std::make_unique<MainWindow>(IniPath(), cues);
        form->countGivenLength({3, std::nullopt});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        OpenDialog([&r](TimeDialog& d) {
            EXPECT_EQ(Controls(d).lengthEdit->text(), QStringLiteral("60")) << r.name << ": set.ini's values";
            (r.save ? Controls(d).okButton : Controls(d).cancelButton)->click();
        });
        form->reset();
        EXPECT_EQ(form->displayText(), QString::fromUtf8(r.afterReset)) << r.name;
        EXPECT_TRUE(IniHasLine("time=60")) << r.name;
        form.reset();
    }
}
