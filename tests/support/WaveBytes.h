// WAV files written byte by byte for tests: a 16-bit PCM tone, and the header fields to bend.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace wave_bytes {

// Offsets in the 44-byte header that Tone writes.
enum Field : std::size_t { Channels = 22, Rate = 24, ByteRate = 28, BlockAlign = 32, Bits = 34, DataSize = 40 };
inline constexpr std::size_t kHeader = 44;

inline void put(std::string& w, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        w += char(v >> (8 * i));
}

inline void set(std::string& w, std::size_t at, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        w[at + std::size_t(i)] = char(v >> (8 * i));
}

// Mono 16-bit PCM at 44100 Hz: `seconds` of a sine at `hz`, at half of full scale.
inline std::string tone(double hz = 440, double seconds = 0.3)
{
    const std::uint32_t rate = 44100, frames = std::uint32_t(seconds * rate), data = frames * 2;
    std::string w = "RIFF";
    put(w, 36 + data, 4);
    w += "WAVEfmt ";
    put(w, 16, 4);
    put(w, 1, 2);
    put(w, 1, 2);
    put(w, rate, 4);
    put(w, rate * 2, 4);
    put(w, 2, 2);
    put(w, 16, 2);
    w += "data";
    put(w, data, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double fade = std::min({1.0, i / 200.0, (frames - i) / 200.0});
        put(w, std::uint32_t(std::int16_t(16384 * fade * std::sin(2 * std::numbers::pi * hz * i / rate))), 2);
    }
    return w;
}

// The same tone with one header field set to `value`.
inline std::string toneWith(Field field, std::uint32_t value)
{
    std::string w = tone();
    set(w, field, value, field == Channels || field == BlockAlign || field == Bits ? 2 : 4);
    return w;
}

} // namespace wave_bytes
