// Fuzzes the integer text conversion against a second, plain reading of its rule.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/IntText.h"

namespace {

// what() is a C string: a text with a NUL byte in it shows up to that byte.
bool sameMessage(const char* what, std::string_view text)
{
    std::string full = "'" + std::string(text) + "' is not a valid integer value";
    return std::string(what) == full.c_str();
}

bool isDec(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDec(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The rule read word by word: blanks, a sign, then decimal digits that fit 32 signed bits, or
// a hexadecimal prefix and one to eight hex digits taken as a bit pattern; nothing else.
std::optional<std::int32_t> reference(std::string text)
{
    while (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.erase(0, 1);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.erase(0, 1);
    }
    for (std::string prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.rfind(prefix, 0) != 0) continue;
        std::string digits = text.substr(prefix.size());
        if (digits.empty() || digits.size() > 8) return std::nullopt;
        for (char c : digits) {
            if (!isHex(c)) return std::nullopt;
        }
        std::uint32_t pattern = static_cast<std::uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
        if (negative) pattern = ~pattern + 1;
        return static_cast<std::int32_t>(pattern);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (!isDec(c)) return std::nullopt;
    }
    while (text.size() > 1 && text[0] == '0') text.erase(0, 1);
    if (text.size() > 10) return std::nullopt;
    long long value = std::stoll(text);
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<std::int32_t> got = tavrin::tryStrToInt(text);
    std::optional<std::int32_t> want = reference(std::string(text));
    if (got != want) std::abort();

    try {
        std::int32_t value = tavrin::strToInt(text);
        if (!want || value != *want) std::abort();
    } catch (const tavrin::ConvertError& e) {
        if (want || !sameMessage(e.what(), text)) std::abort();
    }

    // Decimal text of any value converts back to it.
    if (got && tavrin::tryStrToInt(std::to_string(*got)) != got) std::abort();
    return 0;
}
