// The INI text engine behind SettingsFile: finds and stores key=value in a file's bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrin::ini {

// The value of `key` in the first section named `section` (both matched whole, ASCII case
// ignored), with the blanks around it and one pair of enclosing quotes dropped; nothing when
// the section or the key is absent. Names and value are bytes as on disk.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view section, std::string_view key);

// The text with key=value stored: rewrites the key's line in place, or adds the key after the
// section's last key line, or adds the section at the end. Every other byte is kept.
std::string SetValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value);

} // namespace tavrin::ini
