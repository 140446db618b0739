// Times the main window's close on a very large set.ini: the seven writes it makes, each to disk
// before the next, through a temporary file and rewritten in place (a folder that takes no new
// file). The keys stand at the top, so every write changes bytes near the start of the file.
//   bench_settings_close [FOLDER [MEGABYTES [ROUNDS]]]
// Prints "close <how> <megabytes> MB <milliseconds> ms" per round.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/SettingsFile.h"

namespace fs = std::filesystem;

namespace {

// The seven keys of the close with their values as the last run left them, then `megabytes` of
// other sections.
void WriteLargeSettings(const fs::path& file, int megabytes)
{
    std::ofstream out(file, std::ios::binary);
    out << "[set]\r\nformwidth=473\r\nformheight=149\r\nlabelfontsize=60\r\nlabelfontname=宋体\r\n"
           "labelfontcolor=clLime\r\nlabelfontonecolor=clred\r\nbackcolor=clBlack\r\ntime=60\r\n";
    const std::string line = "note=" + std::string(90, 'x') + "\r\n";
    const std::size_t target = std::size_t(megabytes) << 20;
    std::size_t written = 0;
    for (int section = 0; written < target; ++section) {
        const std::string head = "[other" + std::to_string(section) + "]\r\n";
        out << head;
        written += head.size();
        for (int i = 0; i < 1000 && written < target; ++i) {
            out << line;
            written += line.size();
        }
    }
}

// The close's writes, in its order, every value changed from the previous round's.
void Close(const fs::path& file, int round)
{
    tavrin::SettingsFile settings(file);
    settings.BatchWrites();
    settings.WriteNumber("set", "formwidth", 500 + round);
    settings.WriteNumber("set", "formheight", 200 + round);
    settings.WriteNumber("set", "labelfontsize", 40 + round);
    settings.WriteText("set", "labelfontname", round % 2 ? "黑体" : "Noto Sans");
    settings.WriteText("set", "labelfontcolor", round % 2 ? "clYellow" : "clAqua");
    settings.WriteText("set", "labelfontonecolor", round % 2 ? "clFuchsia" : "clWhite");
    settings.WriteText("set", "backcolor", round % 2 ? "clNavy" : "clMaroon");
}

// The user the in-place rounds run as: "nobody" for root, which writes anywhere, else ourselves.
uid_t InPlaceUid()
{
    return ::geteuid() == 0 ? 65534 : ::geteuid();
}
gid_t InPlaceGid()
{
    return ::geteuid() == 0 ? 65534 : ::getegid();
}

// Runs `body` in a forked child as InPlaceUid(); the child's exit status, or -1 when it did not
// exit on its own. 125: it could not give root up; 126: an exception left the body.
template <typename Body>
int RunAsInPlaceUser(Body body)
{
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(InPlaceGid()) != 0 || ::setuid(InPlaceUid()) != 0))
            ::_exit(125);
        int status = 126;
        try {
            status = body();
        } catch (...) {
        }
        ::_exit(status);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double TimedCloseMs(const fs::path& file, int round)
{
    const auto start = std::chrono::steady_clock::now();
    Close(file, round);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const int megabytes = argc > 2 ? std::atoi(argv[2]) : 100;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;

    std::string pattern = (base / "tavrin-close-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path folder = pattern;
    const fs::path file = folder / "set.ini";
    WriteLargeSettings(file, megabytes);

    for (int round = 0; round < rounds; ++round) {
        std::printf("close replace %d MB %.0f ms\n", megabytes, TimedCloseMs(file, round));
        std::fflush(stdout);
    }

    // In place: the folder takes no new file but set.ini is writable, for a user whom the
    // permission bits bind (root hands the work to "nobody").
    ::chown(folder.c_str(), InPlaceUid(), InPlaceGid());
    ::chown(file.c_str(), InPlaceUid(), InPlaceGid());
    ::chmod(folder.c_str(), 0555);
    for (int round = 0; round < rounds; ++round) {
        const int status = RunAsInPlaceUser([&] {
            std::printf("close in-place %d MB %.0f ms\n", megabytes, TimedCloseMs(file, rounds + round));
            std::fflush(stdout);
            return 0;
        });
        if (status != 0) std::fprintf(stderr, "in-place round %d ended with status %d\n", round, status);
    }
    ::chmod(folder.c_str(), 0755);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
