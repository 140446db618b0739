// set.ini under faults: writers killed at random moments, a full disk, leftovers, and values the fuzzer found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/AtomicFile.h"
#include "core/SettingsFile.h"
#include "support/TempDir.h"
#include "tools/Unprivileged.h"

namespace fs = std::filesystem;
using tavrin::SettingsFile;
using tavrin::WriteError;

namespace {

// The names of everything in `folder` but set.ini.
std::set<std::string> leftoversIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != "set.ini") names.insert(entry.path().filename().string());
    }
    return names;
}

class SettingsFileFaultTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path file = dir / "set.ini";

    std::string bytes() const { return TempDir::readBytes(file); }
    std::set<std::string> leftovers() const { return leftoversIn(dir.path()); }
};

// A file of some size, so that a write takes long enough to be killed in the middle of it; the
// long line after the key makes a rewrite in place long as well.
std::string fileWithTime(const std::string& time)
{
    static const std::string comment = "; " + std::string(60'000, 'c') + "\r\n";
    return "[set]\r\n; before\r\ntime=" + time + "\r\n" + comment + "other=x\r\n";
}

} // namespace

// Whether `bytes` is the start of `newer` followed by the rest of `older` (either of them whole
// included): what an in-place rewrite leaves when it is killed.
bool newStartOldEnd(const std::string& bytes, const std::string& older, const std::string& newer)
{
    if (bytes == older || bytes == newer) return true;
    std::size_t prefix = 0;
    while (prefix < bytes.size() && prefix < newer.size() && bytes[prefix] == newer[prefix]) ++prefix;
    if (bytes.size() != older.size()) return bytes.size() > older.size() && prefix == bytes.size();
    std::size_t suffix = 0;
    while (suffix < bytes.size() && bytes[bytes.size() - 1 - suffix] == older[older.size() - 1 - suffix]) ++suffix;
    return older.size() - suffix <= prefix;
}

// Killed at random moments while it writes in a loop, the writer leaves what the README states.
// Through a temporary file: the old or the new file whole, and reads give that file's values. In
// place (a read-only folder with a writable set.ini): the new text's start and the old text's
// end, never touching the lines before the changed key.
TEST(SettingsFileKillTest, AWriterKilledAtRandomMomentsLeavesAWholeFileOrAHalfWrittenTail)
{
    const std::string a(2000, 'a'), b(1500, 'b');
    const std::vector<std::string> valid = {fileWithTime("5"), fileWithTime(a), fileWithTime(b)};
    const std::string keptLines = fileWithTime("").substr(0, fileWithTime("").find("time="));
    const bool root = ::geteuid() == 0;

    for (const bool inPlace : {false, true}) {
        const char* how = inPlace ? "in place" : "through a temporary file";
        // In place on a RAM disk where there is one: with no disk flush to wait for, more of the
        // kills land while the bytes are being written.
        TempDir folder(inPlace && fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path());
        const fs::path file = folder / "set.ini";
        TempDir::writeBytes(file, fileWithTime("5"));
        for (const fs::path& p : {folder.path(), file}) {
            if (root) {
                ASSERT_EQ(::chown(p.c_str(), unprivileged::uid(), unprivileged::gid()), 0);
            }
        }
        ::chmod(folder.path().c_str(), inPlace ? 0555 : 0755);

        std::mt19937 random(7);
        int sawNew = 0; // kills that came after at least one whole write
        int killedMidWrite = 0;
        for (int round = 0; round < 300; ++round) {
            const int status = unprivileged::run(
                [&] {
                    SettingsFile s(file);
                    for (int i = 0;; ++i) s.writeText("set", "time", i % 2 ? b : a);
                    return 0;
                },
                [&](pid_t child) {
                    ::usleep(std::uniform_int_distribution<useconds_t>(0, 25'000)(random));
                    ::kill(child, SIGKILL);
                });
            ASSERT_EQ(status, -1) << how << ", round " << round << ": the writer stopped on its own";

            const std::string bytes = TempDir::readBytes(file);
            SettingsFile s(file);
            const std::string time = s.readText("set", "time", "");
            sawNew += time != "5";
            if (!inPlace) {
                ASSERT_TRUE(std::find(valid.begin(), valid.end(), bytes) != valid.end())
                    << how << ", round " << round << ": a file of " << bytes.size() << " bytes";
                EXPECT_TRUE(fileWithTime(time) == bytes) << "round " << round << ": read a time of " << time.size() << " characters";
                EXPECT_EQ(s.readText("set", "other", ""), "x");
                killedMidWrite += !leftoversIn(folder.path()).empty();
                continue;
            }
            bool explained = false;
            for (const auto& older : valid) {
                for (const auto& newer : valid) explained = explained || newStartOldEnd(bytes, older, newer);
            }
            ASSERT_TRUE(explained && bytes.starts_with(keptLines)) << how << ", round " << round << ": a file of " << bytes.size() << " bytes";
            ASSERT_TRUE(leftoversIn(folder.path()).empty()) << how << ", round " << round;
            if (std::find(valid.begin(), valid.end(), bytes) == valid.end()) {
                ++killedMidWrite;
                TempDir::writeBytes(file, fileWithTime("5")); // the next round's writer starts from a known file
            }
        }
        EXPECT_GT(sawNew, 0) << how << ": the writer never finished a write: the test proves nothing";
        std::printf("%s: %d of 300 kills left %s\n", how, killedMidWrite, inPlace ? "a half-written tail" : "a temporary file");

        // The first write after the kills cleans up after them.
        const int status = unprivileged::run([&] {
            SettingsFile(file).writeText("set", "time", "6");
            return 0;
        });
        EXPECT_EQ(status, 0) << how;
        ::chmod(folder.path().c_str(), 0755);
        EXPECT_EQ(TempDir::readBytes(file), fileWithTime("6")) << how;
        EXPECT_TRUE(leftoversIn(folder.path()).empty()) << how;
    }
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
        TempDir::writeBytes(dir / name, "half a fi");
    }
    TempDir::writeBytes(file, fileWithTime("5"));

    SettingsFile(file).writeText("set", "time", "6");
    EXPECT_EQ(bytes(), fileWithTime("6"));
    EXPECT_EQ(leftovers(), (std::set<std::string>{liveTemp, "set.ini.bak", "other.ini.tmp-1-0-1"}));
}

// A disk that fills up mid-write (a file size limit here): "Unable to write to <path>", the old
// file as it was, and no temporary file left behind; in place, the bytes already written are
// put back.
TEST_F(SettingsFileFaultTest, AWriteThatRunsOutOfSpaceIsRefusedAndKeepsTheOldFile)
{
    const std::string before = fileWithTime("5");
    struct Case {
        const char* how;
        bool readOnlyFolder;
        rlim_t sizeLimit;
    } const cases[] = {
        {"through a temporary file", false, 4096},
        {"in place", true, before.size() + 4096},
    };
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir.path().c_str(), unprivileged::uid(), unprivileged::gid()), 0);
    }
    for (const auto& c : cases) {
        TempDir::writeBytes(file, before);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(file.c_str(), unprivileged::uid(), unprivileged::gid()), 0);
        }
        ::chmod(dir.path().c_str(), c.readOnlyFolder ? 0555 : 0755);
        const int status = unprivileged::run([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{c.sizeLimit, c.sizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            try {
                SettingsFile(file).writeText("set", "time", std::string(10'000, '7'));
            } catch (const WriteError& e) {
                return std::string(e.what()) == "Unable to write to " + file.string() ? 0 : 1;
            }
            return 2;
        });
        ::chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(status, 0) << c.how << " (1: another message, 2: the write did not fail)";
        EXPECT_EQ(bytes(), before) << c.how;
        EXPECT_TRUE(leftovers().empty()) << c.how;
    }
}

TEST_F(SettingsFileFaultTest, ASetIniThatIsAFolderIsRefusedAndKept)
{
    fs::create_directory(file);
    TempDir::writeBytes(file / "inside", "x");
    SettingsFile s(file);
    EXPECT_EQ(s.readText("set", "time", "60"), "60");
    try {
        s.writeText("set", "time", "5");
        FAIL() << "the write into a folder did not fail";
    } catch (const WriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + file.string());
    }
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(TempDir::readBytes(file / "inside"), "x");
}

// Found by fuzzing: the GB18030 bytes of some texts are also valid UTF-8 ("微" is CE A2, which
// UTF-8 reads as "΢"), so such a value came back as other characters.
TEST_F(SettingsFileFaultTest, ValuesWhoseGb18030BytesLookLikeUtf8ReadBackAsWritten)
{
    SettingsFile s(file);
    for (const char* value : {"微", "微微", "a微\"b", "宋体", "微软雅黑", "ü"}) {
        s.writeText("set", "labelfontname", value);
        EXPECT_EQ(s.readText("set", "labelfontname", ""), value);
    }
    // In a file of its own: the one above is valid UTF-8 from "微" on, so it is written in UTF-8.
    fs::remove(file);
    s.writeText("set", "labelfontname", "宋体");
    EXPECT_EQ(bytes(), "[set]\r\nlabelfontname=\xCB\xCE\xCC\xE5\r\n"); // still GB18030 where that is unambiguous
}

namespace {

struct FileState {
    off_t size;
    ino_t inode;
    timespec modified;
    bool operator==(const FileState& o) const
    {
        return size == o.size && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

FileState stateOf(const fs::path& file)
{
    struct stat st {};
    ::stat(file.c_str(), &st);
    return {st.st_size, st.st_ino, st.st_mtim};
}

// A sparse file of `size` bytes that begins with `start`: it takes no room on disk.
void makeSparse(const fs::path& file, const std::string& start, off_t size)
{
    TempDir::writeBytes(file, start);
    ASSERT_EQ(::truncate(file.c_str(), size), 0);
}

} // namespace

// A set.ini of many gigabytes is not read into memory: its reads give their defaults, Unusable
// says so naming the file, and its writes are refused with that text and leave it as it was.
// Up to the limit a file is read as usual.
TEST_F(SettingsFileFaultTest, AFileFarTooLargeForSettingsIsNeitherReadNorWritten)
{
    const std::string start = "[set]\r\ntime=5\r\n";
    const off_t limit = static_cast<off_t>(tavrin::atomic_file::kLargestReadable);
    struct Case {
        off_t size;
        const char* shown; // in the text that says why
    } const cases[] = {{off_t{64} << 30, "64.0 GiB"}, {limit + (1 << 20), "129.0 MiB"}};
    for (const auto& c : cases) {
        makeSparse(file, start, c.size);
        const FileState before = stateOf(file);
        SettingsFile s(file);
        const auto why = s.unusable();
        ASSERT_TRUE(why.has_value()) << c.size;
        EXPECT_EQ(*why, file.string() + " is " + c.shown + ", more than the 128 MiB a settings file may have: " +
                            "Tavrin runs on its default settings and leaves the file as it is.");
        EXPECT_EQ(s.readText("set", "time", "60"), "60") << c.size;
        EXPECT_EQ(s.readNumber("set", "time", 60), 60) << c.size;
        try {
            s.writeText("set", "time", "6");
            ADD_FAILURE() << c.size << ": the write was not refused";
        } catch (const tavrin::SettingsUnusable& e) {
            EXPECT_EQ(e.what(), *why);
        }
        EXPECT_TRUE(stateOf(file) == before) << c.size;
        EXPECT_TRUE(leftovers().empty()) << c.size;
    }

    makeSparse(file, start, limit + 1);
    EXPECT_TRUE(SettingsFile(file).unusable().has_value());
    makeSparse(file, start, limit);
    EXPECT_FALSE(SettingsFile(file).unusable().has_value());
    EXPECT_EQ(SettingsFile(file).readText("set", "time", "60"), "5");
}

// A file within the limit that finds no memory to be read into reads as its defaults and
// refuses writes with the usual message: no allocation failure comes out.
TEST_F(SettingsFileFaultTest, AFileThatFindsNoMemoryReadsAsDefaultsAndRefusesWrites)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit leaves";
#else
    makeSparse(file, "[set]\r\ntime=5\r\n", off_t{100} << 20);
    const FileState before = stateOf(file);
    const int status = unprivileged::run([&] {
        // The address space in use now, and 32 MiB more: far less than the file needs.
        std::ifstream statm("/proc/self/statm");
        std::size_t pages = 0;
        statm >> pages;
        const rlim_t room = pages * ::sysconf(_SC_PAGESIZE) + (rlim_t{32} << 20);
        rlimit limit{room, room};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) return 5;
        SettingsFile s(file);
        if (s.unusable()) return 1;
        if (s.readText("set", "time", "60") != "60") return 2;
        try {
            s.writeText("set", "time", "6");
        } catch (const WriteError& e) {
            return std::string(e.what()) == "Unable to write to " + file.string() ? 0 : 3;
        }
        return 4;
    });
    EXPECT_EQ(status, 0) << "1: called unusable, 2: read, 3: another message, 4: written, 5: no limit";
    EXPECT_TRUE(stateOf(file) == before);
#endif
}

namespace {

// What the reads of a test go through: given how many reads came before, one read of the file's
// bytes at its offset, as pread does.
std::function<ssize_t(int calls, int fd, void* buffer, std::size_t count, off_t offset)> readsThrough;
int hookedCalls = 0;

ssize_t hookedRead(int fd, void* buffer, std::size_t count, off_t offset)
{
    return readsThrough(hookedCalls++, fd, buffer, count, offset);
}

ssize_t fail(int error)
{
    errno = error;
    return -1;
}

} // namespace

// A read that fails is a failure of the read or write that met it, never a shorter file: the
// write is refused and leaves the file as it was, the read gives its default. An interrupted
// read is tried again, and a file that grows or shrinks while it is read is read again.
TEST_F(SettingsFileFaultTest, AReadThatFailsIsNeverTakenForAShorterFile)
{
    const std::string old = "[set]\r\ntime=45\r\n; mine\r\noneover=7\r\n[other]\r\nx=1\r\n";
    static fs::path changing;
    changing = file;
    auto append = [] { std::ofstream(changing, std::ios::binary | std::ios::app) << "added=1\r\n"; };
    struct Case {
        const char* name;
        std::function<ssize_t(int, int, void*, std::size_t, off_t)> read;
        std::optional<std::string> saved; // nothing: the write is refused
    } const cases[] = {
        {"every read fails", [](int, int, void*, std::size_t, off_t) { return fail(EIO); }, std::nullopt},
        {"the first bytes come, then the read fails",
         [](int, int fd, void* buffer, std::size_t count, off_t offset) {
             return offset == 0 ? ::pread(fd, buffer, std::min<std::size_t>(count, 4), 0) : fail(EIO);
         },
         std::nullopt},
        {"every other read is interrupted",
         [](int calls, int fd, void* buffer, std::size_t count, off_t offset) {
             return calls % 2 == 0 ? fail(EINTR) : ::pread(fd, buffer, count, offset);
         },
         "[set]\r\ntime=60\r\n; mine\r\noneover=7\r\n[other]\r\nx=1\r\n"},
        {"the file grows while it is read",
         [append](int calls, int fd, void* buffer, std::size_t count, off_t offset) {
             const ssize_t n = ::pread(fd, buffer, count, offset);
             if (calls == 0) append();
             return n;
         },
         "[set]\r\ntime=60\r\n; mine\r\noneover=7\r\n[other]\r\nx=1\r\nadded=1\r\n"},
        {"the file shrinks while it is read",
         [](int calls, int fd, void* buffer, std::size_t count, off_t offset) {
             const ssize_t n = ::pread(fd, buffer, calls == 0 ? count / 2 : count, offset);
             if (calls == 0) {
                 EXPECT_EQ(::truncate(changing.c_str(), 16), 0); // "[set]\r\ntime=45\r\n" is left
             }
             return n;
         },
         "[set]\r\ntime=60\r\n"},
        {"the file changes at every read",
         [append](int, int fd, void* buffer, std::size_t count, off_t offset) {
             append();
             return ::pread(fd, buffer, count, offset);
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        TempDir::writeBytes(file, old);
        readsThrough = c.read;
        hookedCalls = 0;
        tavrin::atomic_file::ReadHook = hookedRead;
        SettingsFile s(file);
        std::optional<std::string> refusal;
        try {
            s.writeText("set", "time", "60");
        } catch (const WriteError& e) {
            refusal = e.what();
        }
        const std::string read = s.readText("set", "time", "none");
        tavrin::atomic_file::ReadHook = nullptr;

        if (c.saved) {
            EXPECT_FALSE(refusal) << c.name;
            EXPECT_EQ(bytes(), *c.saved) << c.name;
            EXPECT_EQ(read, "60") << c.name;
        } else {
            EXPECT_EQ(refusal, "Unable to write to " + file.string()) << c.name;
            // The old text whole, and nothing of the write (the hook may have added lines).
            EXPECT_TRUE(bytes().starts_with(old)) << c.name << ": " << bytes();
            EXPECT_EQ(bytes().find("time=60"), std::string::npos) << c.name;
            EXPECT_EQ(read, "none") << c.name;
        }
        EXPECT_TRUE(leftovers().empty()) << c.name;
    }
}
