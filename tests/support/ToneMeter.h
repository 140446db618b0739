// Which tones a recording holds, and when: the level of one frequency over windows of a recording.
#pragma once

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <numbers>
#include <vector>

namespace tone {

// The test cue files' tone, and the built-in alert's pitch (a single ding at E6).
inline constexpr double kTestHz = 440.0;
inline constexpr double kAlertHz = 1318.5;

// The amplitude (0..32768) of `hz` in samples [from, to): a Goertzel filter over a Hann window,
// so that a strong tone does not leak into another's frequency.
inline double level(const std::vector<std::int16_t>& s, double hz, std::size_t from, std::size_t to, int rate = 44100)
{
    if (to > s.size())
        to = s.size();
    if (to <= from)
        return 0;
    const double n = double(to - from);
    const double k = 2 * std::cos(2 * std::numbers::pi * hz / rate);
    double a = 0, b = 0;
    for (std::size_t i = from; i < to; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i - from) / n);
        const double v = s[i] * hann + k * a - b;
        b = a;
        a = v;
    }
    const double power = a * a + b * b - k * a * b;
    return 4 * std::sqrt(std::max(power, 0.0)) / n;
}

// The other of the two tones: a window holds a tone only where it is well above the other,
// since a click sounds at every frequency.
inline double other(double hz)
{
    return hz == kTestHz ? kAlertHz : kTestHz;
}

// For each 20 ms window: whether `hz` sounds in it, above about -40 dBFS and twice the other tone.
inline std::vector<bool> sounding(const std::vector<std::int16_t>& s, double hz, int rate = 44100)
{
    const std::size_t window = std::size_t(rate / 50);
    std::vector<bool> on;
    for (std::size_t at = 0; at + window <= s.size(); at += window)
        on.push_back(level(s, hz, at, at + window, rate) > std::max(300.0, 2 * level(s, other(hz), at, at + window, rate)));
    return on;
}

inline double secondsSounding(const std::vector<std::int16_t>& s, double hz)
{
    double n = 0;
    for (bool b : sounding(s, hz))
        n += b;
    return n / 50;
}

// Separate sounds of `hz`, by the second each begins at: runs of three windows or more, apart
// by `gapWindows` without it.
inline std::vector<double> bursts(const std::vector<std::int16_t>& s, double hz, int gapWindows = 5)
{
    std::vector<bool> on = sounding(s, hz);
    // A cue cut off and begun again joins the two with a jump of phase, which can cancel the
    // tone in the one window that holds the join: that window is not a pause.
    for (std::size_t i = 1; i + 1 < on.size(); ++i)
        if (!on[i] && on[i - 1] && on[i + 1])
            on[i] = true;
    std::vector<double> starts;
    int quiet = gapWindows;
    for (std::size_t i = 0; i < on.size(); ++i) {
        if (on[i] && quiet >= gapWindows && i + 2 < on.size() && on[i + 1] && on[i + 2])
            starts.push_back(double(i) / 50);
        quiet = on[i] ? 0 : quiet + 1;
    }
    return starts;
}

} // namespace tone
