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
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/SettingsFile.h"
#include "tools/Unprivileged.h"

namespace fs = std::filesystem;

namespace {

// The seven keys of the close with their values as the last run left them, then `megabytes` of
// other sections.
void writeLargeSettings(const fs::path& file, int megabytes)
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
void close(const fs::path& file, int round)
{
    tavrin::SettingsFile settings(file);
    settings.batchWrites();
    settings.writeNumber("set", "formwidth", 500 + round);
    settings.writeNumber("set", "formheight", 200 + round);
    settings.writeNumber("set", "labelfontsize", 40 + round);
    settings.writeText("set", "labelfontname", round % 2 ? "黑体" : "Noto Sans");
    settings.writeText("set", "labelfontcolor", round % 2 ? "clYellow" : "clAqua");
    settings.writeText("set", "labelfontonecolor", round % 2 ? "clFuchsia" : "clWhite");
    settings.writeText("set", "backcolor", round % 2 ? "clNavy" : "clMaroon");
}

double timedCloseMs(const fs::path& file, int round)
{
    const auto start = std::chrono::steady_clock::now();
    close(file, round);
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
    writeLargeSettings(file, megabytes);

    for (int round = 0; round < rounds; ++round) {
        std::printf("close replace %d MB %.0f ms\n", megabytes, timedCloseMs(file, round));
        std::fflush(stdout);
    }

    // In place: the folder takes no new file but set.ini is writable, for a user whom the
    // permission bits bind (root hands the work to "nobody").
    ::chown(folder.c_str(), unprivileged::uid(), unprivileged::gid());
    ::chown(file.c_str(), unprivileged::uid(), unprivileged::gid());
    ::chmod(folder.c_str(), 0555);
    for (int round = 0; round < rounds; ++round) {
        const int status = unprivileged::run([&] {
            std::printf("close in-place %d MB %.0f ms\n", megabytes, timedCloseMs(file, rounds + round));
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
