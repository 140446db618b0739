/*
 * Converts text between UTF-8, GB18030 and UTF-16, and cuts text to a byte limit without splitting
 * a character. GB18030 goes through iconv, with converters kept per thread and reset before each
 * use, while UTF-16 is worked out here with plain arithmetic. Malformed input raises no error: the
 * conversions replace it or pass it through byte by byte, and the cutting functions count such a
 * byte as one character, so their loops keep moving forward.
 */
#include "core/TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace tavrin::codec {

bool isAscii(std::string_view bytes)
{
    for (unsigned char c : bytes) {
        if (c >= 0x80) return false;
    }
    return true;
}

namespace {

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0.
std::size_t utf8SequenceLength(std::string_view s)
{
    // The caller must pass at least one byte, as b(0) is read unchecked. cont() tests the length
    // first, so a sequence cut off by the end of the text gives 0.
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    auto cont = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    unsigned char c = b(0);
    if (c < 0x80) return 1;
    // C0 and C1 could only start overlong forms of ASCII, and 80 to BF only continue a sequence;
    // all of them fall through to 0.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0; // overlong
        if (c == 0xED && b(1) > 0x9F) return 0; // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && b(1) < 0x90) return 0; // overlong
        if (c == 0xF4 && b(1) > 0x8F) return 0; // above U+10FFFF
        return 4;
    }
    return 0;
}

// The code point of the well-formed UTF-8 sequence of `len` bytes at the start of `s`.
char32_t utf8CodePoint(std::string_view s, std::size_t len)
{
    auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
    switch (len) {
    case 1: return b(0);
    // Each continuation byte adds six bits: C3 A9 gives 0x03 << 6 | 0x29, which is U+00E9.
    case 2: return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3: return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    default: return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    }
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // For U+20AC the three bytes come out as E2 82 AC.
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// Length of the GB18030 character at the start of `s` by its shape: one byte, a lead byte and a
// trail byte, or lead, digit, lead, digit. A byte that starts none of these stands alone.
std::size_t gb18030SequenceLength(std::string_view s)
{
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    auto lead = [&](std::size_t i) { return i < s.size() && b(i) >= 0x81 && b(i) <= 0xFE; };
    auto digit = [&](std::size_t i) { return i < s.size() && b(i) >= 0x30 && b(i) <= 0x39; };
    if (!lead(0) || s.size() < 2) return 1;
    // A digit is never the trail byte of a two-byte character, so it settles on the four-byte
    // form. When that form is incomplete the lead byte stands alone and the scan resumes at the
    // digit.
    if (digit(1)) return lead(2) && digit(3) ? 4 : 1;
    return (b(1) >= 0x40 && b(1) <= 0x7E) || (b(1) >= 0x80 && b(1) <= 0xFE) ? 2 : 1;
}

// One converter per direction and thread, opened on first use: opening costs more than a read.
class Converter {
public:
    // A failed open leaves the descriptor at -1; convert() then returns its input unchanged and
    // convertedSize() returns 0.
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    // A copy would close the same descriptor a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as it can; on a bad sequence calls onBad(out, in) which must consume input.
    template <typename OnBad>
    std::string convert(std::string_view in, OnBad onBad)
    {
        std::string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::string(in);
        // Drops any conversion state an earlier call left in the shared descriptor.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.reserve(in.size() * 2);
        char buf[4096];
        while (!in.empty()) {
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = in.size();
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            // Saved at once, because the append below may allocate and change errno.
            int err = errno;
            out.append(buf, static_cast<std::size_t>(dst - buf));
            // Drops what iconv consumed, so that after an error `in` starts exactly at the
            // sequence that stopped it.
            in.remove_prefix(in.size() - srcLeft);
            if (r != static_cast<std::size_t>(-1)) break;
            // Only the buffer was full: its contents are already in `out`, and the next round
            // refills it from the remaining input.
            if (err == E2BIG) continue;
            onBad(out, in); // EILSEQ or EINVAL (a character cut off at the end)
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

    // Bytes that one character takes once converted; 0 when it does not convert.
    std::size_t convertedSize(std::string_view character)
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return 0;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buf[16];
        char* src = const_cast<char*>(character.data());
        std::size_t srcLeft = character.size();
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        // Success with input left over also counts as not converting.
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0) return 0;
        return static_cast<std::size_t>(dst - buf);
    }

private:
    iconv_t cd_;
};

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        std::size_t n = utf8SequenceLength(bytes);
        if (n == 0) return false;
        bytes.remove_prefix(n);
    }
    return true;
}

// Shared by utf8ToGb18030 and utf8PrefixWithinGb18030, so sizes are measured by the same converter
// that does the conversion.
Converter& toGb18030()
{
    thread_local Converter toGb("GB18030", "UTF-8");
    return toGb;
}

std::string utf8ToGb18030(std::string_view text)
{
    // ASCII bytes are the same in both encodings, so such text needs no converter.
    if (isAscii(text)) return std::string(text);
    // Copies one byte per call. The continuation bytes of a character that does not convert are
    // then bad input themselves, so the whole character passes through in UTF-8.
    return toGb18030().convert(text, [](std::string& out, std::string_view& in) {
        out += in.front();
        in.remove_prefix(1);
    });
}

std::string gb18030ToUtf8(std::string_view bytes)
{
    if (isAscii(bytes)) return std::string(bytes);
    thread_local Converter fromGb("UTF-8", "GB18030");
    return fromGb.convert(bytes, [](std::string& out, std::string_view& in) {
        // These three bytes are U+FFFD in UTF-8.
        out += "\xEF\xBF\xBD";
        in.remove_prefix(1);
    });
}

std::u16string utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::size_t len = utf8SequenceLength(text);
        char32_t c = len == 0 ? kReplacement : utf8CodePoint(text, len);
        text.remove_prefix(len == 0 ? 1 : len);
        if (c >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give D83D and its low ten
            // bits, 0x200, give DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view units)
{
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // The increment consumes the low surrogate too, so the loop does not meet it again as
            // an unpaired one.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string_view gb18030Prefix(std::string_view bytes, std::size_t maxBytes)
{
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t len = gb18030SequenceLength(bytes.substr(pos));
        // The first character that does not fit ends the scan: two two-byte characters with a
        // limit of 3 give 2 bytes.
        if (pos + len > maxBytes) break;
        pos += len;
    }
    return bytes.substr(0, pos);
}

std::string_view utf8PrefixWithinGb18030(std::string_view text, std::size_t maxBytes)
{
    std::size_t pos = 0;
    std::size_t taken = 0;
    while (pos < text.size()) {
        // A malformed byte has length 0; raising it to 1 keeps the loop advancing.
        std::size_t len = std::max<std::size_t>(utf8SequenceLength(text.substr(pos)), 1);
        // A character GB18030 lacks is stored as it is, in UTF-8.
        std::size_t size = len == 1 ? 1 : toGb18030().convertedSize(text.substr(pos, len));
        // With a limit of 2, "a微" stops at "a": the second character takes 3 bytes in UTF-8 but 2
        // in GB18030, making 3 in all. With a limit of 3, all 4 UTF-8 bytes are returned.
        taken += size == 0 ? len : size;
        if (taken > maxBytes) break;
        pos += len;
    }
    // A view into the caller's text, valid only as long as that text is.
    return text.substr(0, pos);
}

} // namespace tavrin::codec
