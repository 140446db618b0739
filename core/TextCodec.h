// Texts between the program (UTF-8) and the settings file on disk (GB18030, UTF-8 or UTF-16).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrin::codec {

bool isAscii(std::string_view bytes);
bool isValidUtf8(std::string_view bytes);

// GB18030 bytes of UTF-8 text; a byte sequence that is not UTF-8 is passed through unchanged.
std::string utf8ToGb18030(std::string_view text);

// UTF-8 of GB18030 bytes; each byte that starts no valid character becomes U+FFFD.
std::string gb18030ToUtf8(std::string_view bytes);

// UTF-16 of UTF-8 text; each byte that starts no valid character becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);

// UTF-8 of UTF-16 units; a surrogate without its partner becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view units);

// The longest start of GB18030 bytes that takes at most `maxBytes` and ends where a character
// ends (a byte that starts no character counts as one).
std::string_view gb18030Prefix(std::string_view bytes, std::size_t maxBytes);

// The longest start of UTF-8 text whose GB18030 form takes at most `maxBytes`.
std::string_view utf8PrefixWithinGb18030(std::string_view text, std::size_t maxBytes);

} // namespace tavrin::codec
