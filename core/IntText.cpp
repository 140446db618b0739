/*
 * Parses text into a 32-bit integer from left to right: blanks, sign, prefix, then digits up to
 * the very end. strToInt runs the same parse through tryStrToInt and turns a missing result into
 * an exception.
 */
#include "core/IntText.h"

namespace tavrin {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

ConvertError::ConvertError(std::string_view text)
    : std::runtime_error("'" + std::string(text) + "' is not a valid integer value")
{
}

std::optional<std::int32_t> tryStrToInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string_view rest = text.substr(i);

    std::size_t prefix = 0;
    if (rest.starts_with("0x") || rest.starts_with("0X")) prefix = 2;
    else if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) prefix = 1;

    // Unsigned arithmetic throughout: the hexadecimal form is a bit pattern and "-" wraps it.
    std::uint32_t magnitude = 0;
    if (prefix > 0) {
        std::string_view digits = rest.substr(prefix);
        // Eight hexadecimal digits fill 32 bits exactly, so the shift below loses none.
        if (digits.empty() || digits.size() > 8) return std::nullopt;
        for (char c : digits) {
            int d = hexDigit(c);
            if (d < 0) return std::nullopt;
            magnitude = magnitude << 4 | static_cast<std::uint32_t>(d);
        }
    } else {
        if (rest.empty()) return std::nullopt;
        // With a minus the limit is one higher, as -2147483648 fits and 2147483648 does not.
        const std::uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
        for (char c : rest) {
            if (c < '0' || c > '9') return std::nullopt;
            std::uint32_t d = static_cast<std::uint32_t>(c - '0');
            // Tested before multiplying, so nothing wraps: at the limit 2147483647, 214748364 may
            // take a 7, but for an 8 the bound drops to 214748363 and the text is refused.
            if (magnitude > (limit - d) / 10) return std::nullopt;
            magnitude = magnitude * 10 + d;
        }
    }
    // The sign applies to hexadecimal patterns too: "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
    if (negative) magnitude = 0u - magnitude;
    return static_cast<std::int32_t>(magnitude);
}

std::int32_t strToInt(std::string_view text)
{
    if (auto value = tryStrToInt(text)) return *value;
    throw ConvertError(text);
}

} // namespace tavrin
