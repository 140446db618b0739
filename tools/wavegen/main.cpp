// Writes the program's cue sounds, one file for every cue, into a folder: wavegen <wave folder>.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "core/Cues.h"
#include "sound/WaveSynth.h"

// Goes through the cue list, synthesises each cue from its name and writes the bytes to a file of
// that name, replacing an earlier one. The first failed write ends the run with status 1, and
// files already written stay.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: wavegen <wave folder>\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        for (const tavrin::Cue cue : tavrin::kCues) {
            const std::string_view name = tavrin::cueName(cue);
            const std::filesystem::path file = folder / name;
            const auto bytes = tavrin::synthesiseCue(name);
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            // Small writes may still sit in the stream's buffer, so an error can show only once
            // they are flushed.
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
