// A program folder for the cue player tests: a wave folder with good, broken and unplayable cues.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/WaveSynth.h"
#include "support/TempDir.h"

struct CueFolder {
    TempDir dir;

    CueFolder()
    {
        std::filesystem::create_directories(dir / "wave");
        for (const char* name : {"start.wav", "warn.wav"}) {
            const auto bytes = tavrin::SynthesiseCue(name);
            TempDir::WriteBytes(dir.path() / "wave" / name, std::string(bytes.begin(), bytes.end()));
        }
        // "end.wav" is missing. A truncated file never finishes loading.
        const auto good = tavrin::SynthesiseCue("start.wav");
        TempDir::WriteBytes(dir.path() / "wave" / "truncated.wav", std::string(good.begin(), good.begin() + 30));
        TempDir::WriteBytes(dir.path() / "wave" / "24bit.wav", Wave24Bit());
    }

    const std::filesystem::path& path() const { return dir.path(); }

    // A well-formed WAV that the player cannot decode (24-bit samples).
    static std::string Wave24Bit()
    {
        const std::uint32_t rate = 44100, frames = 4410, dataBytes = frames * 3;
        std::string w;
        auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) w += char(v >> (8 * i)); };
        auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) w += char(v >> (8 * i)); };
        w += "RIFF";
        u32(36 + dataBytes);
        w += "WAVEfmt ";
        u32(16);
        u16(1); // PCM
        u16(1); // mono
        u32(rate);
        u32(rate * 3);
        u16(3);
        u16(24);
        w += "data";
        u32(dataBytes);
        w += std::string(dataBytes, '\x10');
        return w;
    }
};

// Runs `call` and says how long it took, in milliseconds.
template <typename F>
qint64 TimeOf(F&& call)
{
    QElapsedTimer t;
    t.start();
    call();
    return t.elapsed();
}
