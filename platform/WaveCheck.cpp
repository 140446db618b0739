// IsPlayableWave: walks the RIFF chunks without reading the samples.
#include "WaveCheck.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

std::uint32_t U32(const unsigned char* p)
{
    // Assembles the value from its low byte up, so the result is the same on a host of either byte
    // order: 10 01 00 00 in hex gives 272. Each byte is widened before its shift, since a high
    // byte shifted by 24 could overflow a plain int.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t U16(const unsigned char* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

constexpr std::uint16_t kPcm = 1;

} // namespace

bool IsPlayableWave(const std::filesystem::path& file)
{
    std::error_code ec;
    const std::uintmax_t fileSize = std::filesystem::file_size(file, ec);
    if (ec)
        return false;
    std::ifstream in(file, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head))
        return false;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return false;

    bool haveFormat = false;
    std::uintmax_t offset = 12;
    // Fewer than 8 bytes left cannot hold a chunk header, so the walk ends without having met a
    // "data" chunk and the answer is false.
    while (offset + 8 <= fileSize) {
        unsigned char chunk[8];
        in.seekg(std::streamoff(offset));
        if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk))
            return false;
        const std::uint32_t size = U32(chunk + 4);
        const std::uintmax_t body = offset + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            // A longer format chunk passes too: its first 16 bytes are read, and the absolute seek
            // of the next round skips the rest.
            if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt))
                return false;
            const std::uint16_t tag = U16(fmt), channels = U16(fmt + 2), bits = U16(fmt + 14);
            const std::uint32_t rate = U32(fmt + 4);
            if (tag != kPcm || channels == 0 || rate == 0 || (bits != 8 && bits != 16))
                return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The first "data" chunk settles the answer, so a format chunk after it comes too
            // late.
            return haveFormat && size > 0 && body + size <= fileSize;
        }
        // Chunks are padded to an even length.
        offset = body + size + (size & 1);
    }
    return false;
}
