// set.ini under faults: writers killed at random moments, a full disk, leftovers, and values the fuzzer found.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/SettingsFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using tavrin::SettingsFile;
using tavrin::WriteError;

namespace {

class SettingsFileFaultTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path file = dir / "set.ini";

    std::string Bytes() const { return TempDir::ReadBytes(file); }

    std::set<std::string> Leftovers() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path().filename() != "set.ini") names.insert(entry.path().filename().string());
        }
        return names;
    }
};

// A file of some size, so that a write takes long enough to be killed in the middle of it.
std::string FileWithTime(const std::string& time)
{
    static const std::string comment = "; " + std::string(60'000, 'c') + "\r\n";
    return "[set]\r\n" + comment + "time=" + time + "\r\nother=x\r\n";
}

} // namespace

// Killed at random moments while it writes in a loop, the writer always leaves the old or the
// new file whole, and reads give that file's values.
TEST_F(SettingsFileFaultTest, AWriterKilledAtRandomMomentsLeavesAWholeFile)
{
    const std::string a(2000, 'a'), b(1500, 'b');
    const std::set<std::string> valid = {FileWithTime("5"), FileWithTime(a), FileWithTime(b)};
    TempDir::WriteBytes(file, FileWithTime("5"));

    std::mt19937 random(7);
    int sawNew = 0; // kills that came after at least one whole write
    int killedMidWrite = 0;
    for (int round = 0; round < 300; ++round) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            SettingsFile s(file);
            for (int i = 0;; ++i) s.WriteText("set", "time", i % 2 ? b : a);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 25'000)(random));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        const std::string bytes = Bytes();
        ASSERT_TRUE(valid.count(bytes)) << "round " << round << ": a file of " << bytes.size() << " bytes";
        SettingsFile s(file);
        std::string time = s.ReadText("set", "time", "");
        EXPECT_TRUE(FileWithTime(time) == bytes) << "round " << round << ": read a time of " << time.size() << " characters";
        EXPECT_EQ(s.ReadText("set", "other", ""), "x");
        sawNew += time != "5";
        killedMidWrite += !Leftovers().empty();
    }
    EXPECT_GT(sawNew, 0) << "the writer never finished a write: the test proves nothing";
    std::printf("%d of 300 kills left a temporary file\n", killedMidWrite);

    // The first write after the kills cleans up after them.
    SettingsFile(file).WriteText("set", "time", "6");
    EXPECT_EQ(Bytes(), FileWithTime("6"));
    EXPECT_TRUE(Leftovers().empty());
}

// Temporary files of a killed writer are removed by the next successful write; one whose writer
// still runs, and files of other names, are kept.
TEST_F(SettingsFileFaultTest, TheNextWriteRemovesTheTemporaryFilesOfDeadWriters)
{
    pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);

    const std::string deadTemp = "set.ini.tmp-" + std::to_string(dead) + "-0-1";
    const std::string liveTemp = "set.ini.tmp-" + std::to_string(::getpid()) + "-0-1";
    for (const std::string& name : {deadTemp, liveTemp, std::string("set.ini.bak"), std::string("other.ini.tmp-1-0-1")}) {
        TempDir::WriteBytes(dir / name, "half a fi");
    }
    TempDir::WriteBytes(file, FileWithTime("5"));

    SettingsFile(file).WriteText("set", "time", "6");
    EXPECT_EQ(Bytes(), FileWithTime("6"));
    EXPECT_EQ(Leftovers(), (std::set<std::string>{liveTemp, "set.ini.bak", "other.ini.tmp-1-0-1"}));
}

// A disk that fills up mid-write (a file size limit here): "Unable to write to <path>", the old
// file as it was, and no temporary file left behind.
TEST_F(SettingsFileFaultTest, AWriteThatRunsOutOfSpaceIsRefusedAndKeepsTheOldFile)
{
    TempDir::WriteBytes(file, FileWithTime("5"));
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            SettingsFile(file).WriteText("set", "time", std::string(10'000, '7'));
        } catch (const WriteError& e) {
            ::_exit(std::string(e.what()) == "Unable to write to " + file.string() ? 0 : 1);
        }
        ::_exit(2);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another message, 2: the write did not fail";
    EXPECT_EQ(Bytes(), FileWithTime("5"));
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(SettingsFileFaultTest, ASetIniThatIsAFolderIsRefusedAndKept)
{
    fs::create_directory(file);
    TempDir::WriteBytes(file / "inside", "x");
    SettingsFile s(file);
    EXPECT_EQ(s.ReadText("set", "time", "60"), "60");
    try {
        s.WriteText("set", "time", "5");
        FAIL() << "the write into a folder did not fail";
    } catch (const WriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + file.string());
    }
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(TempDir::ReadBytes(file / "inside"), "x");
}

// Found by fuzzing: the GB18030 bytes of some texts are also valid UTF-8 ("微" is CE A2, which
// UTF-8 reads as "΢"), so such a value came back as other characters.
TEST_F(SettingsFileFaultTest, ValuesWhoseGb18030BytesLookLikeUtf8ReadBackAsWritten)
{
    SettingsFile s(file);
    for (const char* value : {"微", "微微", "a微\"b", "宋体", "微软雅黑", "ü"}) {
        s.WriteText("set", "labelfontname", value);
        EXPECT_EQ(s.ReadText("set", "labelfontname", ""), value);
    }
    s.WriteText("set", "labelfontname", "宋体");
    EXPECT_EQ(Bytes(), "[set]\r\nlabelfontname=\xCB\xCE\xCC\xE5\r\n"); // still GB18030 where that is unambiguous
}
