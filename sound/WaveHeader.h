// What a cue file's RIFF/WAVE header declares, and whether the program will try to play it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tavrin {

// Random access to a file's bytes: a file on disk, or bytes in memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Copies up to `count` bytes from `offset`; returns how many it copied (0 past the end).
    virtual std::size_t readAt(std::uint64_t offset, void* into, std::size_t count) const = 0;
};

// Bytes in memory, not copied: they must outlive the source.
class MemoryBytes : public ByteSource {
public:
    explicit MemoryBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::size_t readAt(std::uint64_t offset, void* into, std::size_t count) const override;

private:
    std::span<const std::uint8_t> bytes_;
};

// What a sound may be and still play as a cue. Rates outside these are no audio anyone made
// for listening (a 10 Hz "sound" is a broken header); the sound server resamples the rest.
inline constexpr std::uint32_t kMinCueRate = 1000;
inline constexpr std::uint32_t kMaxCueRate = 384000;
// Mono to 7.1.
inline constexpr unsigned kMaxCueChannels = 8;

bool playableRate(std::uint64_t rate);
bool playableChannels(std::uint64_t channels);

enum class WaveVerdict {
    Playable,
    NotWave,      // no RIFF/WAVE signature
    NoFormat,     // no usable "fmt " chunk before the data
    NoData,       // no "data" chunk
    Empty,        // the data holds no whole sample frame
    Truncated,    // the data chunk runs past the end of the file
    BadRate,
    BadChannels,
    BadBlockAlign,
};

std::string_view describe(WaveVerdict verdict);

struct WaveHeader {
    WaveVerdict verdict = WaveVerdict::NotWave;
    // The format tag; for WAVE_FORMAT_EXTENSIBLE, the one its sub-format names.
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint64_t dataOffset = 0;
    std::uint64_t dataSize = 0;
};

// Walks the RIFF chunks up to the data (reading no samples) and judges what they declare.
// Never reads past size(), and gives up after a bounded number of chunks.
WaveHeader readWaveHeader(const ByteSource& file);

} // namespace tavrin
