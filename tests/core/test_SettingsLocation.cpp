// Where set.ini lives per kind of install, and how an installed program's user file starts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/SettingsFile.h"
#include "core/SettingsLocation.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using tavrin::SettingsFile;
using tavrin::SettingsLocation;

namespace {

mode_t mode(const fs::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

TEST(SettingsLocationTest, TheMarkerAndTheEnvironmentPickTheFile)
{
    const fs::path lib = "/usr/lib/tavrin";
    struct Case {
        const char* name;
        fs::path programDir;
        bool perUser;
        const char* configHome;
        const char* home;
        SettingsLocation expected;
    } const cases[] = {
        {"build folder, no marker", "/src/build", false, "/cfg", "/home/u", {"/src/build/set.ini", {}}},
        {"copied folder, no environment", "/opt/t", false, nullptr, nullptr, {"/opt/t/set.ini", {}}},
        {"installed, XDG_CONFIG_HOME set", lib, true, "/cfg", "/home/u", {"/cfg/tavrin/set.ini", lib / "set.ini"}},
        {"installed, XDG_CONFIG_HOME unset", lib, true, nullptr, "/home/u", {"/home/u/.config/tavrin/set.ini", lib / "set.ini"}},
        {"installed, XDG_CONFIG_HOME empty", lib, true, "", "/home/u", {"/home/u/.config/tavrin/set.ini", lib / "set.ini"}},
        {"installed, XDG_CONFIG_HOME relative", lib, true, "cfg", "/home/u", {"/home/u/.config/tavrin/set.ini", lib / "set.ini"}},
        {"installed, XDG_CONFIG_HOME with a trailing slash", lib, true, "/cfg/", "/home/u", {"/cfg/tavrin/set.ini", lib / "set.ini"}},
        {"installed, no usable home at all", lib, true, "rel", "also-rel", {lib / "set.ini", {}}},
        {"installed, HOME unset", lib, true, nullptr, nullptr, {lib / "set.ini", {}}},
        {"unknown program folder", {}, true, "/cfg", "/home/u", {{}, {}}},
    };
    for (const auto& c : cases) {
        const SettingsLocation got = tavrin::settingsLocationFor(c.programDir, c.perUser, c.configHome, c.home);
        EXPECT_EQ(got.file.lexically_normal(), c.expected.file.lexically_normal()) << c.name;
        EXPECT_EQ(got.seed, c.expected.seed) << c.name;
    }
}

// A missing user's file starts as the exact bytes of the one beside the executable, in a folder
// made private; a user's file already there, even an empty one, is never replaced.
TEST(SettingsLocationTest, TheUsersFileStartsAsACopyOfTheOneBesideTheExecutable)
{
    const std::string odd = std::string("\xEF\xBB\xBF[set]\r\ntime=90\r\nname=\xE8\xAE\xA1\0x\n", 31);
    struct Case {
        const char* name;
        const char* seed; // null: none beside the executable
        const char* users; // null: no user's file yet
        std::string expectedUsers; // "<none>": still no user's file
    } const cases[] = {
        {"seed copied", "seed", nullptr, "seed"},
        {"odd bytes copied as they are", "odd", nullptr, odd},
        {"an existing user's file is kept", "seed", "mine", "mine"},
        {"an empty user's file is kept", "seed", "", ""},
        {"no seed, no file made", nullptr, nullptr, "<none>"},
    };
    const mode_t oldMask = ::umask(022);
    for (const auto& c : cases) {
        TempDir dir;
        fs::create_directory(dir / "lib");
        const SettingsLocation where{dir.path() / "cfg" / "deep" / "tavrin" / "set.ini", dir / "lib" / "set.ini"};
        const std::string seedBytes = c.seed ? (std::string(c.seed) == "odd" ? odd : std::string(c.seed)) : "";
        if (c.seed) TempDir::writeBytes(where.seed, seedBytes);
        if (c.users) {
            fs::create_directories(where.file.parent_path());
            TempDir::writeBytes(where.file, c.users);
        }
        EXPECT_EQ(tavrin::startUserSettings(where), std::nullopt) << c.name;
        if (c.expectedUsers == "<none>") {
            EXPECT_FALSE(fs::exists(dir / "cfg")) << c.name;
        } else {
            EXPECT_EQ(TempDir::readBytes(where.file), c.expectedUsers) << c.name;
        }
        if (c.seed) {
            EXPECT_EQ(TempDir::readBytes(where.seed), seedBytes) << c.name << ": the seed is untouched";
        }
        if (c.seed && !c.users) {
            for (fs::path folder = where.file.parent_path(); folder != dir.path(); folder = folder.parent_path()) {
                EXPECT_EQ(mode(folder), 0700u) << c.name << ": " << folder;
            }
        }
    }
    ::umask(oldMask);
}

// A copy that cannot be made says so, naming both files, and leaves everything as it was.
TEST(SettingsLocationTest, ACopyThatCannotBeMadeIsReportedAndChangesNothing)
{
    TempDir dir;
    TempDir::writeBytes(dir / "plainfile", "x");
    TempDir::writeBytes(dir / "set.ini", "[set]\r\ntime=5\r\n");
    const SettingsLocation where{dir.path() / "plainfile" / "tavrin" / "set.ini", dir / "set.ini"};
    const auto why = tavrin::startUserSettings(where);
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(why->find(where.seed.string()), std::string::npos) << *why;
    EXPECT_NE(why->find(where.file.string()), std::string::npos) << *why;
    EXPECT_EQ(TempDir::readBytes(dir / "plainfile"), "x");
    EXPECT_EQ(TempDir::readBytes(dir / "set.ini"), "[set]\r\ntime=5\r\n");
}

// The first save of an installed program makes the user's folder (private) and writes set.ini in
// it; a missing folder anywhere else still refuses the write.
TEST(SettingsLocationTest, TheFirstSaveCreatesTheUsersFolderOnly)
{
    TempDir dir;
    const fs::path users = dir.path() / "cfg" / "tavrin";
    SettingsFile::createFolderOnWrite(users);
    SettingsFile(users / "set.ini").writeText("set", "time", "60");
    EXPECT_THROW(SettingsFile(dir.path() / "other" / "set.ini").writeText("set", "time", "60"), tavrin::WriteError);
    SettingsFile::createFolderOnWrite({});

    EXPECT_EQ(TempDir::readBytes(users / "set.ini"), "[set]\r\ntime=60\r\n");
    EXPECT_EQ(mode(users), 0700u);
    EXPECT_EQ(mode(dir.path() / "cfg"), 0700u);
    EXPECT_FALSE(fs::exists(dir / "other"));
}
