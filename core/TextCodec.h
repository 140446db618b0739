// Texts between the program (UTF-8) and the settings file on disk (GB18030, or UTF-8 typed by hand).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrin::codec {

bool IsValidUtf8(std::string_view bytes);

// GB18030 bytes of UTF-8 text; a byte sequence that is not UTF-8 is passed through unchanged.
std::string Utf8ToGb18030(std::string_view text);

// UTF-8 of GB18030 bytes; each byte that starts no valid character becomes U+FFFD.
std::string Gb18030ToUtf8(std::string_view bytes);


// The first `count` characters of UTF-8 text (all of it when shorter).
std::string_view Utf8Prefix(std::string_view text, std::size_t count);

} // namespace tavrin::codec
