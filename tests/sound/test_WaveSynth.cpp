// The synthesised cue sounds: clean, short PCM, each with its own shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Cues.h"
#include "sound/WaveSynth.h"

using namespace tavrin;

namespace {

// Checks synthesised cues by measuring them, without reference recordings. The bytes from
// synthesiseCue go through parse, which checks the fixed 44-byte header and extracts the samples.
// The tests then look at peaks and steps, or use crossings and loudness to compare time windows
// within a sound. Those comparisons are mostly ratios, so a cue's exact pitch and volume can
// change while its shape stays tested.
struct Wave {
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::vector<std::int16_t> samples;
};

// Goes from the highest byte down, so 44 AC 00 00 becomes 0xAC44 = 44100. A read past the end
// throws from at() and fails the test.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int size)
{
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | b.at(at + static_cast<std::size_t>(i));
    return v;
}

Wave parse(const std::vector<std::uint8_t>& b)
{
    Wave w;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size does not count its own 8-byte chunk header.
    EXPECT_EQ(le(b, 4, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    w.format = static_cast<std::uint16_t>(le(b, 20, 2));
    w.channels = static_cast<std::uint16_t>(le(b, 22, 2));
    w.rate = le(b, 24, 4);
    // Two bytes per second for each unit of rate, as for mono 16-bit sound: 44100 * 2 = 88200.
    EXPECT_EQ(le(b, 28, 4), w.rate * 2);
    w.bits = static_cast<std::uint16_t>(le(b, 34, 2));
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    const std::uint32_t size = le(b, 40, 4);
    EXPECT_EQ(size + 44, b.size());
    w.samples.resize(size / 2);
    std::memcpy(w.samples.data(), b.data() + 44, size);
    return w;
}

// Zero crossings per second in a window: a rough pitch.
double crossings(const Wave& w, double from, double to)
{
    // The window must lie within the sound, as its end is not clamped here.
    auto a = static_cast<std::size_t>(from * w.rate);
    auto b = static_cast<std::size_t>(to * w.rate);
    int n = 0;
    // A sign change counts as one crossing, with zero taken as positive. A 440 Hz sine gives about
    // 880 per second, twice its pitch, which does not matter when two windows are compared.
    for (std::size_t i = a + 1; i < b; ++i) n += (w.samples[i - 1] < 0) != (w.samples[i] < 0);
    return n / (to - from);
}

// Root mean square of the samples. The end is clamped to the sound, but the window must start
// before the sound ends, or b - a is no valid count.
double loudness(const Wave& w, double from, double to)
{
    double sum = 0;
    auto a = static_cast<std::size_t>(from * w.rate);
    auto b = std::min(static_cast<std::size_t>(to * w.rate), w.samples.size());
    for (std::size_t i = a; i < b; ++i) sum += double(w.samples[i]) * w.samples[i];
    return std::sqrt(sum / double(b - a));
}

} // namespace

TEST(WaveSynth, ShortCleanPcmSounds)
{
    std::vector<std::vector<std::uint8_t>> all;
    for (const char* name : {"start.wav", "warn.wav", "end.wav", "default"}) {
        auto bytes = synthesiseCue(name);
        // A second call must give identical bytes, so the synthesis may not depend on chance or
        // leftover state.
        EXPECT_EQ(bytes, synthesiseCue(name)) << name;
        Wave w = parse(bytes);
        EXPECT_EQ(w.format, 1) << name;
        EXPECT_EQ(w.channels, 1) << name;
        EXPECT_EQ(w.bits, 16) << name;
        EXPECT_EQ(w.rate, 44100u) << name;
        const double seconds = double(w.samples.size()) / w.rate;
        EXPECT_GT(seconds, 0.2) << name;
        EXPECT_LT(seconds, 1.0) << name;
        // Faded at both ends so nothing clicks, and well below full scale.
        EXPECT_LT(std::abs(w.samples.front()), 200) << name;
        EXPECT_LT(std::abs(w.samples.back()), 200) << name;
        int peak = 0;
        int biggestStep = 0;
        for (std::size_t i = 0; i < w.samples.size(); ++i) {
            peak = std::max(peak, std::abs(int(w.samples[i])));
            // Widened to int before subtracting. A sine of amplitude 10000 at 1000 Hz moves at
            // most about 1425 per sample, far below the limit, while an abrupt cut near a peak can
            // exceed it.
            if (i > 0) biggestStep = std::max(biggestStep, std::abs(int(w.samples[i]) - w.samples[i - 1]));
        }
        EXPECT_GT(peak, 8000) << name;
        EXPECT_LT(peak, 30000) << name;
        EXPECT_LT(biggestStep, 12000) << name; // no jumps: every tone starts and ends smoothly
        // Comparing with the earlier cues covers each pair once.
        for (const auto& other : all) EXPECT_NE(bytes, other) << name;
        all.push_back(bytes);
    }
    // An unknown name must throw, not fall back to the default sound.
    EXPECT_THROW(synthesiseCue("beep.wav"), std::invalid_argument);
}

// The build writes a file for every cue of the list: each must have its sound.
TEST(WaveSynth, EveryListedCueHasASound)
{
    for (const Cue cue : kCues)
        EXPECT_NO_THROW(synthesiseCue(cueName(cue))) << cueName(cue);
}

TEST(WaveSynth, EachCueHasItsShape)
{
    const Wave start = parse(synthesiseCue("start.wav"));
    // The windows differ in length, which is fine because crossings divides by the duration.
    EXPECT_GT(crossings(start, 0.30, 0.40), 1.25 * crossings(start, 0.02, 0.10)) << "start rises";

    const Wave end = parse(synthesiseCue("end.wav"));
    EXPECT_LT(crossings(end, 0.70, 0.80), 0.7 * crossings(end, 0.02, 0.12)) << "end falls";
    EXPECT_GT(double(end.samples.size()) / end.rate, double(start.samples.size()) / start.rate) << "end is longer";

    const Wave warn = parse(synthesiseCue("warn.wav"));
    // This window lies inside the first beep and sets the level for the gap and the second beep.
    const double beep = loudness(warn, 0.03, 0.09);
    EXPECT_LT(loudness(warn, 0.14, 0.18), 0.01 * beep) << "a gap between the beeps";
    EXPECT_GT(loudness(warn, 0.23, 0.29), 0.8 * beep) << "a second beep as loud as the first";
}
