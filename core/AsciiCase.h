// ASCII case folding for names matched without regard to case (colour identifiers, INI sections and keys).
#pragma once

#include <cstddef>
#include <string_view>

namespace tavrin {

// Only 'A'..'Z' fold: bytes and code units beyond ASCII are text and compare as they are.
template <typename Char>
constexpr Char asciiLower(Char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <typename Char>
constexpr bool equalIgnoringAsciiCase(std::basic_string_view<Char> a, std::basic_string_view<Char> b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

} // namespace tavrin
