// The start-up's read of set.ini: seven keys from a file of the size the program writes, each
// round a fresh read as at start-up. Prints "settings seven-key-read <median us>".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "core/SettingsFile.h"

int main()
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tavrin-settings-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "set.ini";
    std::ofstream(file, std::ios::binary)
        << "[set]\r\nformwidth=473\r\nformheight=149\r\nlabelfontsize=60\r\nlabelfontname=\xCB\xCE\xCC\xE5\r\n"
           "labelfontcolor=clLime\r\nlabelfontonecolor=clred\r\nbackcolor=clBlack\r\n";

    constexpr int kRounds = 41;
    constexpr int kReadsPerRound = 200;
    std::vector<double> us;
    long checksum = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kReadsPerRound; ++i) {
            tavrin::SettingsFile s(file);
            checksum += s.readNumber("set", "formwidth", 0);
            checksum += s.readNumber("set", "formheight", 0);
            checksum += s.readNumber("set", "labelfontsize", 0);
            checksum += static_cast<long>(s.readText("set", "labelfontname", "").size());
            checksum += static_cast<long>(s.readText("set", "labelfontcolor", "").size());
            checksum += static_cast<long>(s.readText("set", "labelfontonecolor", "").size());
            checksum += static_cast<long>(s.readText("set", "backcolor", "").size());
        }
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count()
                     / kReadsPerRound);
    }
    fs::remove_all(dir);
    std::nth_element(us.begin(), us.begin() + kRounds / 2, us.end());
    // The checksum is printed to stderr so the reads cannot be left out.
    std::fprintf(stderr, "checksum %ld\n", checksum);
    std::printf("settings seven-key-read %.1f\n", us[kRounds / 2]);
    return 0;
}
