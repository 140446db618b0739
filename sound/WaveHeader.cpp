/*
 * Decides from the header alone whether a WAVE file may be played. The walk goes from chunk to
 * chunk, collects the format fields, and stops at the data chunk, whose place and size are then
 * judged together with that format. Whatever ends the walk is reported as a verdict, and fields
 * read before that stay filled in. The range checks for rate and channels are shared with the cue
 * decoder, which applies them again to libsndfile's findings.
 */
#include "sound/WaveHeader.h"

#include <algorithm>
#include <cstring>

namespace tavrin {

namespace {

constexpr std::uint16_t kExtensible = 0xFFFE;
// A real file has a handful of chunks before its data; a file of thousands of empty ones is
// built to keep a reader busy.
constexpr int kMaxChunks = 256;

// WAVE numbers are little-endian; building them byte by byte works on any host and at any
// alignment. 44 AC 00 00 gives 0xAC44, which is 44100.
std::uint32_t u32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t u16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// A short read counts as failure, so callers never look at a half-filled buffer.
bool readExactly(const ByteSource& file, std::uint64_t offset, void* into, std::size_t count)
{
    return file.readAt(offset, into, count) == count;
}

// The "fmt " chunk's fields; false when it is too short to hold them.
bool readFormat(const ByteSource& file, std::uint64_t body, std::uint32_t size, WaveHeader& h)
{
    // 16 bytes hold the plain fields and 40 the extensible form, whose 16-byte GUID starts at 24.
    // A longer chunk is read only up to 40.
    std::uint8_t fmt[40] = {};
    if (size < 16 || !readExactly(file, body, fmt, std::min<std::size_t>(size, sizeof fmt)))
        return false;
    h.format = u16(fmt);
    h.channels = u16(fmt + 2);
    h.rate = u32(fmt + 4);
    h.blockAlign = u16(fmt + 12);
    h.bitsPerSample = u16(fmt + 14);
    if (h.format == kExtensible) {
        // The sub-format GUID begins with the plain format tag it stands for.
        if (size < 40)
            return false;
        h.format = u16(fmt + 24);
    }
    return true;
}

// The first failing check names the verdict, so a file with several faults reports just one.
WaveVerdict judge(const WaveHeader& h, std::uint64_t fileSize)
{
    if (!playableChannels(h.channels))
        return WaveVerdict::BadChannels;
    if (!playableRate(h.rate))
        return WaveVerdict::BadRate;
    if (h.blockAlign == 0)
        return WaveVerdict::BadBlockAlign;
    // Both are 64-bit while the file's size field has 32 bits, so the sum cannot wrap.
    if (h.dataOffset + h.dataSize > fileSize)
        return WaveVerdict::Truncated;
    // Less than one whole frame: 3 bytes of data with a block alignment of 4 is Empty.
    if (h.dataSize < h.blockAlign)
        return WaveVerdict::Empty;
    return WaveVerdict::Playable;
}

} // namespace

std::size_t MemoryBytes::readAt(std::uint64_t offset, void* into, std::size_t count) const
{
    // Must come before the subtraction below, which would wrap for an offset past the end.
    if (offset >= bytes_.size())
        return 0;
    const std::size_t n = std::min<std::uint64_t>(count, bytes_.size() - offset);
    std::memcpy(into, bytes_.data() + offset, n);
    return n;
}

bool playableRate(std::uint64_t rate)
{
    return rate >= kMinCueRate && rate <= kMaxCueRate;
}

bool playableChannels(std::uint64_t channels)
{
    return channels >= 1 && channels <= kMaxCueChannels;
}

std::string_view describe(WaveVerdict verdict)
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
    // Reached only by a value that is none of the enumerators.
    return "?";
}

WaveHeader readWaveHeader(const ByteSource& file)
{
    WaveHeader h;
    const std::uint64_t fileSize = file.size();
    std::uint8_t riff[12];
    // Returns the default verdict, NotWave. Bytes 4 to 7, the declared RIFF size, are not looked
    // at; the real file size sets the bounds.
    if (!readExactly(file, 0, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0
        || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return h;

    bool haveFormat = false;
    std::uint64_t offset = 12;
    // A chunk needs its 8-byte head inside the file. With a 5-byte chunk at 12, the body starts at
    // 20 and the next chunk at 26, after one pad byte.
    for (int chunks = 0; chunks < kMaxChunks && offset + 8 <= fileSize; ++chunks) {
        std::uint8_t chunk[8];
        if (!readExactly(file, offset, chunk, sizeof chunk))
            break;
        const std::uint32_t size = u32(chunk + 4);
        const std::uint64_t body = offset + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            haveFormat = readFormat(file, body, size, h);
            if (!haveFormat) {
                h.verdict = WaveVerdict::NoFormat;
                return h;
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format must come first, since the data cannot be judged without its block
            // alignment.
            if (!haveFormat) {
                h.verdict = WaveVerdict::NoFormat;
                return h;
            }
            h.dataOffset = body;
            h.dataSize = size;
            h.verdict = judge(h, fileSize);
            return h;
        }
        // Chunks are padded to an even length.
        offset = body + size + (size & 1);
    }
    // No data chunk turned up before the file's end, a failed read or the chunk limit.
    h.verdict = haveFormat ? WaveVerdict::NoData : WaveVerdict::NoFormat;
    return h;
}

} // namespace tavrin
