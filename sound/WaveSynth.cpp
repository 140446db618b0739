#include "sound/WaveSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace tavrin {

namespace {

constexpr int kRate = 44100;

struct Tone {
    double start = 0;       // seconds into the sound
    double length = 0;      // seconds, fades included
    double fromHz = 0;
    double toHz = 0;        // the pitch glides exponentially from fromHz to toHz
    double level = 1;
    double decay = 0;       // time constant of the exponential decay in seconds; 0 holds the level
    double overtone = 0;    // level of the octave above, for a brighter, bell-like tone
    double attack = 0.005;  // fade-in and fade-out keep both ends at zero, so nothing clicks
    double release = 0.012;
};

void render(std::vector<double>& out, const Tone& t)
{
    const auto first = static_cast<std::size_t>(t.start * kRate);
    const auto count = static_cast<std::size_t>(t.length * kRate);
    if (out.size() < first + count) out.resize(first + count, 0.0);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double time = static_cast<double>(i) / kRate;
        const double frac = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0;
        const double hz = t.fromHz * std::pow(t.toHz / t.fromHz, frac);
        double env = t.level * (t.decay > 0 ? std::exp(-time / t.decay) : 1.0);
        const double left = t.length - time;
        if (time < t.attack) env *= 0.5 - 0.5 * std::cos(std::numbers::pi * time / t.attack);
        if (left < t.release) env *= 0.5 - 0.5 * std::cos(std::numbers::pi * std::max(left, 0.0) / t.release);
        out[first + i] += env * (std::sin(phase) + t.overtone * std::sin(2 * phase));
        phase += 2 * std::numbers::pi * hz / kRate;
    }
}

void putLe(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> toWav(const std::vector<double>& samples)
{
    double peak = 0;
    for (double s : samples) peak = std::max(peak, std::abs(s));
    const double gain = peak > 0 ? 0.55 * 32767 / peak : 0; // about -5 dBFS: clear, never harsh

    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + dataSize);
    for (char c : std::string_view("RIFF")) bytes.push_back(static_cast<std::uint8_t>(c));
    putLe(bytes, 36 + dataSize, 4);
    for (char c : std::string_view("WAVEfmt ")) bytes.push_back(static_cast<std::uint8_t>(c));
    putLe(bytes, 16, 4);        // fmt chunk size
    putLe(bytes, 1, 2);         // PCM
    putLe(bytes, 1, 2);         // mono
    putLe(bytes, kRate, 4);
    putLe(bytes, kRate * 2, 4); // bytes per second
    putLe(bytes, 2, 2);         // block align
    putLe(bytes, 16, 2);        // bits per sample
    for (char c : std::string_view("data")) bytes.push_back(static_cast<std::uint8_t>(c));
    putLe(bytes, dataSize, 4);
    for (double s : samples) {
        const auto v = static_cast<std::int16_t>(std::clamp(std::lround(s * gain), -32767L, 32767L));
        putLe(bytes, static_cast<std::uint16_t>(v), 2);
    }
    return bytes;
}

} // namespace

std::vector<std::uint8_t> synthesiseCue(std::string_view name)
{
    std::vector<double> samples;
    if (name == "start.wav") {
        // A rising major arpeggio, C6 E6 G6, each note a short bell strike.
        render(samples, {.start = 0.00, .length = 0.22, .fromHz = 1046.5, .toHz = 1046.5, .level = 0.8, .decay = 0.10, .overtone = 0.2});
        render(samples, {.start = 0.11, .length = 0.22, .fromHz = 1318.5, .toHz = 1318.5, .level = 0.8, .decay = 0.10, .overtone = 0.2});
        render(samples, {.start = 0.22, .length = 0.40, .fromHz = 1568.0, .toHz = 1568.0, .level = 1.0, .decay = 0.16, .overtone = 0.2, .release = 0.04});
    } else if (name == "warn.wav") {
        // Two short even beeps with a clear gap.
        render(samples, {.start = 0.00, .length = 0.12, .fromHz = 880, .toHz = 880, .level = 1.0, .overtone = 0.15, .release = 0.02});
        render(samples, {.start = 0.20, .length = 0.12, .fromHz = 880, .toHz = 880, .level = 1.0, .overtone = 0.15, .release = 0.02});
    } else if (name == "end.wav") {
        // A longer tone falling an octave, B5 to B4, fading out.
        render(samples, {.start = 0.00, .length = 0.90, .fromHz = 987.8, .toHz = 493.9, .level = 1.0, .decay = 0.55, .overtone = 0.25, .attack = 0.01, .release = 0.08});
    } else if (name == "default") {
        // A neutral single ding.
        render(samples, {.start = 0.00, .length = 0.40, .fromHz = 1318.5, .toHz = 1318.5, .level = 1.0, .decay = 0.12, .overtone = 0.3, .release = 0.03});
    } else {
        throw std::invalid_argument("no cue sound named " + std::string(name));
    }
    return toWav(samples);
}

} // namespace tavrin
