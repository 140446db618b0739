#include "core/TextCodec.h"

#include <cerrno>
#include <iconv.h>

namespace tavrin::codec {

namespace {

bool IsAscii(std::string_view bytes)
{
    for (unsigned char c : bytes) {
        if (c >= 0x80) return false;
    }
    return true;
}

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0.
std::size_t Utf8SequenceLength(std::string_view s)
{
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    auto cont = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    unsigned char c = b(0);
    if (c < 0x80) return 1;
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

// One converter per direction and thread, opened on first use: opening costs more than a read.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as it can; on a bad sequence calls onBad(out, in) which must consume input.
    template <typename OnBad>
    std::string Convert(std::string_view in, OnBad onBad)
    {
        std::string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::string(in);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.reserve(in.size() * 2);
        char buf[4096];
        while (!in.empty()) {
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = in.size();
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            int err = errno;
            out.append(buf, static_cast<std::size_t>(dst - buf));
            in.remove_prefix(in.size() - srcLeft);
            if (r != static_cast<std::size_t>(-1)) break;
            if (err == E2BIG) continue;
            onBad(out, in); // EILSEQ or EINVAL (a character cut off at the end)
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
};

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        std::size_t n = Utf8SequenceLength(bytes);
        if (n == 0) return false;
        bytes.remove_prefix(n);
    }
    return true;
}

std::string Utf8ToGb18030(std::string_view text)
{
    if (IsAscii(text)) return std::string(text);
    thread_local Converter toGb("GB18030", "UTF-8");
    return toGb.Convert(text, [](std::string& out, std::string_view& in) {
        out += in.front();
        in.remove_prefix(1);
    });
}

std::string Gb18030ToUtf8(std::string_view bytes)
{
    if (IsAscii(bytes)) return std::string(bytes);
    thread_local Converter fromGb("UTF-8", "GB18030");
    return fromGb.Convert(bytes, [](std::string& out, std::string_view& in) {
        out += "\xEF\xBF\xBD";
        in.remove_prefix(1);
    });
}

std::string_view Utf8Prefix(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) {
        std::size_t len = Utf8SequenceLength(text.substr(pos));
        pos += len == 0 ? 1 : len;
    }
    return text.substr(0, pos);
}

} // namespace tavrin::codec
