// Integer text conversion: the one rule by which any text becomes an integer.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavrin {

// A text that is not an integer. what() is exactly "'<text>' is not a valid integer value".
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(std::string_view text);
};

// Optional leading blanks, optional "+" or "-", then decimal digits (must fit a signed
// 32-bit integer) or, after "$", "x", "X", "0x" or "0X", one to eight hexadecimal digits
// taken as a 32-bit pattern. Nothing may follow. Throws ConvertError otherwise.
std::int32_t strToInt(std::string_view text);

// The same rule, with no value instead of an exception.
std::optional<std::int32_t> tryStrToInt(std::string_view text);

} // namespace tavrin
