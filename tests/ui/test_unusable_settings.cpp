// A set.ini that can be neither read nor written (far too large, or no program folder to hold it)
// under the real main window: one message per run, the defaults, and the file left as it was.
#include <QLineEdit>
#include <QPushButton>
#include <sys/stat.h>
#include <unistd.h>

#include "dialog_test_fixture.h"
#include "time_dialog_controls.h"

namespace {

struct FileState {
    off_t size;
    ino_t inode;
    timespec modified;
};

FileState stateOf(const std::filesystem::path& file)
{
    struct stat st {};
    ::stat(file.c_str(), &st);
    return {st.st_size, st.st_ino, st.st_mtim};
}

bool same(const FileState& a, const FileState& b)
{
    return a.size == b.size && a.inode == b.inode && a.modified.tv_sec == b.modified.tv_sec &&
           a.modified.tv_nsec == b.modified.tv_nsec;
}

const QString TooLarge = QStringLiteral(
    "%1 is 64.0 GiB, more than the 128 MiB a settings file may have: Tavrin runs on its default settings and "
    "leaves the file as it is.");

} // namespace

class UnusableSettingsTest : public DialogTest {
protected:
    // A sparse 64 GiB set.ini whose first lines would set a 5-second countdown.
    void writeHugeIni()
    {
        writeIni({"time=5", "formwidth=600"});
        ASSERT_EQ(::truncate(iniPath().c_str(), off_t{64} << 30), 0);
    }
};

// Start-up says once that the file is too large and runs on the defaults; the close neither
// says it again nor touches the file.
TEST_F(UnusableSettingsTest, AHugeFileIsReportedOnceAtStartAndLeftAsItIsAtClose)
{
    writeHugeIni();
    const FileState before = stateOf(iniPath());
    MainWindow& w = open();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Tavrin"));
    EXPECT_EQ(messages[0].text, TooLarge.arg(QString::fromStdString(iniPath().string())));
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(w.displayText(), QStringLiteral("60"));
    EXPECT_EQ(w.outerSize(), QSize(473, 149));

    w.start();
    w.tick();
    w.reset(); // reloads the countdown: the defaults again, silently
    EXPECT_EQ(w.displayText(), QStringLiteral("60"));
    w.close();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(same(stateOf(iniPath()), before));
}

// The time dialog's OK cannot save into the file: it says why and stays open with what was
// typed, and Cancel leaves; the file is untouched.
TEST_F(UnusableSettingsTest, TheTimeDialogsOkOnAHugeFileSaysWhyAndKeepsTheDialogOpen)
{
    writeHugeIni();
    const FileState before = stateOf(iniPath());
    open();
    messages.clear();
    whenModal<TimeDialog>([this](TimeDialog& d) {
        retype(controls(d).lengthEdit, QStringLiteral("90"));
        controls(d).okButton->click();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, TooLarge.arg(QString::fromStdString(iniPath().string())));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(controls(d).lengthEdit->text(), QStringLiteral("90"));
        controls(d).cancelButton->click();
    });
    parts(*form).editTimeAction->trigger();
    EXPECT_EQ(form->displayText(), QStringLiteral("60"));
    form->close();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(same(stateOf(iniPath()), before));
}

// With no program folder known, start-up says so once and the close writes nothing anywhere,
// the working folder included.
TEST_F(UnusableSettingsTest, AnUnknownProgramFolderIsReportedOnceAndNothingIsWritten)
{
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    form = std::make_unique<MainWindow>(std::filesystem::path(), cues);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Tavrin cannot find the folder of its own executable")))
        << messages[0].text.toStdString();
    EXPECT_EQ(form->displayText(), QStringLiteral("60"));
    form->close();
    std::filesystem::current_path(old);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}
