// Writes the program's cue sounds: wavegen <name> <file> [<name> <file>...].
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "sound/WaveSynth.h"

int main(int argc, char** argv)
{
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: wavegen <name> <file> [<name> <file>...]\n");
        return 2;
    }
    try {
        for (int i = 1; i + 1 < argc; i += 2) {
            const std::filesystem::path file = argv[i + 1];
            const auto bytes = tavrin::SynthesiseCue(argv[i]);
            if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out.flush()) {
                std::fprintf(stderr, "wavegen: cannot write %s\n", file.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wavegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
