// The contents of set.ini in the encoding the file has, read and changed through UTF-8 names and values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// A file is in one encoding, chosen by how it begins: the UTF-16 byte-order mark (either byte
// order, as Notepad saves "Unicode"), the UTF-8 mark, or neither. Without a mark it is UTF-8
// when its bytes are valid UTF-8 with text beyond ASCII in them (as Linux editors save it), and
// the code page, GB18030, otherwise; that is told from the bytes as they are at each change, as
// a fresh read would. Names and values are stored in that encoding, and lines added end in
// CR LF. Every byte that no change touches is kept as it was.
class SettingsText {
public:
    // The file's bytes; empty for a file that does not exist yet.
    explicit SettingsText(std::string bytes);

    // The value as UTF-8, or nothing when the section or the key is absent. At most 2047 bytes
    // of its code page form come back, cut where a character ends, whatever the file's encoding.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Stores key=value. False when that left the text as it was.
    bool setValue(std::string_view section, std::string_view key, std::string_view value);

    // The file's bytes with every change made. A file in a byte encoding is held as its bytes,
    // which come back as they are; UTF-16 is encoded once after each change.
    const std::string& bytes() const;

private:
    enum class Encoding { Unmarked, Utf8, Utf16LittleEndian, Utf16BigEndian };

    // Whether names and values are stored as UTF-8 rather than GB18030 (a byte encoding only).
    bool storesUtf8() const;

    Encoding encoding_ = Encoding::Unmarked;
    std::string bytes_;    // Unmarked and Utf8: the whole file, a UTF-8 mark included
    std::u16string units_; // UTF-16: the code units after the mark
    std::string oddByte_;  // UTF-16: a last byte that makes no unit, kept at the end
    mutable std::optional<std::string> encoded_; // UTF-16: bytes() since the last change
};

} // namespace tavrin
