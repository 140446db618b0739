#include "sound/WaveHeader.h"

#include <algorithm>
#include <cstring>

namespace tavrin {

namespace {

constexpr std::uint16_t kExtensible = 0xFFFE;
// A real file has a handful of chunks before its data; a file of thousands of empty ones is
// built to keep a reader busy.
constexpr int kMaxChunks = 256;

std::uint32_t U32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool ReadExactly(const ByteSource& file, std::uint64_t offset, void* into, std::size_t count)
{
    return file.ReadAt(offset, into, count) == count;
}

// The "fmt " chunk's fields; false when it is too short to hold them.
bool ReadFormat(const ByteSource& file, std::uint64_t body, std::uint32_t size, WaveHeader& h)
{
    std::uint8_t fmt[40] = {};
    if (size < 16 || !ReadExactly(file, body, fmt, std::min<std::size_t>(size, sizeof fmt)))
        return false;
    h.format = U16(fmt);
    h.channels = U16(fmt + 2);
    h.rate = U32(fmt + 4);
    h.blockAlign = U16(fmt + 12);
    h.bitsPerSample = U16(fmt + 14);
    if (h.format == kExtensible) {
        // The sub-format GUID begins with the plain format tag it stands for.
        if (size < 40)
            return false;
        h.format = U16(fmt + 24);
    }
    return true;
}

WaveVerdict Judge(const WaveHeader& h, std::uint64_t fileSize)
{
    if (!PlayableChannels(h.channels))
        return WaveVerdict::BadChannels;
    if (!PlayableRate(h.rate))
        return WaveVerdict::BadRate;
    if (h.blockAlign == 0)
        return WaveVerdict::BadBlockAlign;
    if (h.dataOffset + h.dataSize > fileSize)
        return WaveVerdict::Truncated;
    if (h.dataSize < h.blockAlign)
        return WaveVerdict::Empty;
    return WaveVerdict::Playable;
}

} // namespace

std::size_t MemoryBytes::ReadAt(std::uint64_t offset, void* into, std::size_t count) const
{
    if (offset >= bytes_.size())
        return 0;
    const std::size_t n = std::min<std::uint64_t>(count, bytes_.size() - offset);
    std::memcpy(into, bytes_.data() + offset, n);
    return n;
}

bool PlayableRate(std::uint64_t rate)
{
    return rate >= kMinCueRate && rate <= kMaxCueRate;
}

bool PlayableChannels(std::uint64_t channels)
{
    return channels >= 1 && channels <= kMaxCueChannels;
}

std::string_view Describe(WaveVerdict verdict)
{
    switch (verdict) {
    case WaveVerdict::Playable: return "playable";
    case WaveVerdict::NotWave: return "not a RIFF/WAVE file";
    case WaveVerdict::NoFormat: return "no usable format chunk";
    case WaveVerdict::NoData: return "no data chunk";
    case WaveVerdict::Empty: return "no sound in the data chunk";
    case WaveVerdict::Truncated: return "the data runs past the end of the file";
    case WaveVerdict::BadRate: return "a sample rate no sound is made at";
    case WaveVerdict::BadChannels: return "no channels, or more than 8";
    case WaveVerdict::BadBlockAlign: return "a block alignment of zero";
    }
    return "?";
}

WaveHeader ReadWaveHeader(const ByteSource& file)
{
    WaveHeader h;
    const std::uint64_t fileSize = file.Size();
    std::uint8_t riff[12];
    if (!ReadExactly(file, 0, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0
        || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return h;

    bool haveFormat = false;
    std::uint64_t offset = 12;
    for (int chunks = 0; chunks < kMaxChunks && offset + 8 <= fileSize; ++chunks) {
        std::uint8_t chunk[8];
        if (!ReadExactly(file, offset, chunk, sizeof chunk))
            break;
        const std::uint32_t size = U32(chunk + 4);
        const std::uint64_t body = offset + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            haveFormat = ReadFormat(file, body, size, h);
            if (!haveFormat) {
                h.verdict = WaveVerdict::NoFormat;
                return h;
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                h.verdict = WaveVerdict::NoFormat;
                return h;
            }
            h.dataOffset = body;
            h.dataSize = size;
            h.verdict = Judge(h, fileSize);
            return h;
        }
        // Chunks are padded to an even length.
        offset = body + size + (size & 1);
    }
    h.verdict = haveFormat ? WaveVerdict::NoData : WaveVerdict::NoFormat;
    return h;
}

} // namespace tavrin
