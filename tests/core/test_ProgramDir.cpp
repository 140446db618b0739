// The program's own folder: from /proc/self/exe, or without /proc from the path it was started
// by; when neither leads to it, no settings file anywhere else.
#include <gtest/gtest.h>

#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/ProgramDir.h"
#include "core/SettingsFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using tavrin::programDirFrom;

namespace {

const fs::path NoProc = "/nonexistent/proc/self/exe";

// A program folder named in GBK bytes ("计时器"), as folders from older Chinese archives are.
const std::string GbkName = "\xBC\xC6\xCA\xB1\xC6\xF7";

} // namespace

// Without the kernel's link the path the program was started by is followed to its real file,
// whatever bytes its folders are named in; a path that leads to no file gives no folder.
TEST(ProgramDirTest, WithoutProcThePathItWasStartedByLeadsToTheRealFile)
{
    TempDir dir;
    const fs::path real = dir / GbkName / "lib";
    fs::create_directories(real);
    TempDir::writeBytes(real / "tavrin", "#!");
    fs::create_directories(dir / "bin");
    fs::create_symlink("../" + GbkName + "/lib/tavrin", dir / "bin" / "tavrin");

    const fs::path old = fs::current_path();
    fs::current_path(dir.path());
    struct Case {
        const char* name;
        std::optional<std::string> startedAs;
        fs::path folder;
    } const cases[] = {
        {"an absolute path", (real / "tavrin").string(), real},
        {"a path from the working folder", GbkName + "/lib/tavrin", real},
        {"through a bin/ link", "bin/tavrin", real},
        {"with .. and .", "bin/../" + GbkName + "/lib/./tavrin", real},
        {"nothing", std::nullopt, {}},
        {"the empty path", "", {}},
        {"a file that is not there", "bin/gone", {}},
        {"a folder", "bin", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(programDirFrom(NoProc, c.startedAs ? c.startedAs->c_str() : nullptr), c.folder) << c.name;
    }
    fs::current_path(old);

    // The kernel's link comes first; a path that is no link is passed over.
    fs::create_symlink("/opt/tavrin/tavrin", dir / "exe");
    EXPECT_EQ(programDirFrom(dir / "exe", (real / "tavrin").c_str()), "/opt/tavrin");
    TempDir::writeBytes(dir / "not-a-link", "");
    EXPECT_EQ(programDirFrom(dir / "not-a-link", (real / "tavrin").c_str()), real);
}

// The real thing: this test program in a mount namespace where /proc is gone still finds its
// own folder.
TEST(ProgramDirTest, IsFoundWhenProcIsNotMounted)
{
    const fs::path expected = tavrin::programDir();
    ASSERT_TRUE(fs::exists(expected / "core_test_ProgramDir")) << expected;

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ends[0]);
        char status = 'n'; // no namespace could be made
        if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::umount2("/proc", MNT_DETACH) == 0) {
            status = fs::exists("/proc/self/exe") ? 'p' : tavrin::programDir() == expected ? 'y' : 'x';
        }
        [[maybe_unused]] auto written = ::write(ends[1], &status, 1);
        ::_exit(0);
    }
    ::close(ends[1]);
    char status = 'n';
    [[maybe_unused]] auto got = ::read(ends[0], &status, 1);
    ::close(ends[0]);
    ::waitpid(child, nullptr, 0);
    if (status == 'n') GTEST_SKIP() << "no mount namespace for this user (needs root)";
    ASSERT_NE(status, 'p') << "/proc is still there";
    EXPECT_EQ(status, 'y') << "without /proc the folder was not found, or another one";
}

// An unknown program folder gives no path at all, never "set.ini" in the working folder: reads
// give their defaults, and writes are refused with a text that says so and create no file.
TEST(ProgramDirTest, AnUnknownFolderIsSaidAndNothingIsWrittenElsewhere)
{
    TempDir work;
    const fs::path old = fs::current_path();
    fs::current_path(work.path());
    const fs::path path = tavrin::SettingsFile::pathIn({});
    tavrin::SettingsFile s(path);
    const std::string why = "Tavrin cannot find the folder of its own executable (is /proc mounted?), where it keeps "
                            "set.ini: its settings are neither read nor saved in this run.";
    EXPECT_EQ(s.unusable(), why);
    EXPECT_EQ(s.readNumber("set", "formwidth", 473), 473);
    try {
        s.writeNumber("set", "formwidth", 500);
        ADD_FAILURE() << "the write was not refused";
    } catch (const tavrin::SettingsUnusable& e) {
        EXPECT_EQ(e.what(), why);
    }
    fs::current_path(old);
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(fs::is_empty(work.path()));
}
