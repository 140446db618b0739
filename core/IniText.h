// The INI text engine behind SettingsFile: finds and stores key=value in a file's text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin::ini {

// The engine works on code units: char for byte encodings, char16_t for UTF-16. Only ASCII
// units carry meaning (brackets, "=", ";", quotes, blanks, line ends); every other unit is text.
//
// Blanks are space, tab and vertical tab. Names asked for are matched with the blanks around
// them dropped, whole and with ASCII case ignored. A leading UTF-8 byte-order mark in char text
// is no part of the first line.

// The value of `key` in the first section named `section`, with the blanks around it and one
// pair of enclosing quotes dropped; nothing when the section or the key is absent.
template <typename Char>
std::optional<std::basic_string_view<Char>> findValue(std::basic_string_view<Char> text,
                                                      std::basic_string_view<Char> section,
                                                      std::basic_string_view<Char> key);

// What storing key=value changes in a text: `length` units from `offset` on give way to `units`.
template <typename Char>
struct ValueChange {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::basic_string<Char> units;
};

// How to store key=value: the key's line rewritten in place, or the key added after the section's
// last key line, or the section added at the end. Lines it writes end in CR LF; every other unit
// is kept. Made in place on a large text, the change moves its tail once and copies nothing else.
template <typename Char>
ValueChange<Char> changeToStore(std::basic_string_view<Char> text, std::basic_string_view<Char> section,
                                std::basic_string_view<Char> key, std::basic_string_view<Char> value);

// The text without the blanks at its end (how a read hands back its default).
std::string_view withoutTrailingBlanks(std::string_view text);

} // namespace tavrin::ini
