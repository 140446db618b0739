#include "core/SettingsText.h"

#include <utility>

#include "core/IniText.h"
#include "core/TextCodec.h"

namespace tavrin {

namespace {

// What the profile functions hand a program of a value, in bytes of its code page.
constexpr std::size_t kMaxValueBytes = 2047;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianBom = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianBom = "\xFE\xFF";

// A value stored as bytes, as UTF-8: bytes that are valid UTF-8 (a UTF-8 file, or typed by hand)
// are read as UTF-8, others as GB18030.
std::string decodeBytes(std::string_view bytes)
{
    if (codec::isValidUtf8(bytes)) return std::string(codec::utf8PrefixWithinGb18030(bytes, kMaxValueBytes));
    return codec::gb18030ToUtf8(codec::gb18030Prefix(bytes, kMaxValueBytes));
}

std::string decodeUnits(std::u16string_view units)
{
    // Every character takes a byte at least, so more units than that can never come back.
    if (units.size() > kMaxValueBytes) {
        units = units.substr(0, kMaxValueBytes);
        if (units.back() >= 0xD800 && units.back() <= 0xDBFF) units.remove_suffix(1);
    }
    std::string text = codec::utf16ToUtf8(units);
    text.resize(codec::utf8PrefixWithinGb18030(text, kMaxValueBytes).size());
    return text;
}

// The code page bytes of a value: GB18030, except where those bytes happen to be valid UTF-8
// ("微" is CE A2) and would read back as other characters; such a value is stored as UTF-8.
std::string encodeForCodePage(std::string_view value)
{
    std::string bytes = codec::utf8ToGb18030(value);
    if (bytes != value && codec::isValidUtf8(bytes) && codec::isValidUtf8(value)) return std::string(value);
    return bytes;
}

} // namespace

SettingsText::SettingsText(std::string bytes)
{
    std::string_view view(bytes);
    const bool littleEndian = view.starts_with(kUtf16LittleEndianBom);
    if (littleEndian || view.starts_with(kUtf16BigEndianBom)) {
        encoding_ = littleEndian ? Encoding::Utf16LittleEndian : Encoding::Utf16BigEndian;
        view.remove_prefix(2);
        units_.reserve(view.size() / 2);
        for (std::size_t i = 0; i + 1 < view.size(); i += 2) {
            const auto first = static_cast<unsigned char>(view[i]), second = static_cast<unsigned char>(view[i + 1]);
            units_ += static_cast<char16_t>(littleEndian ? first | second << 8 : first << 8 | second);
        }
        if (view.size() % 2 != 0) oddByte_ = view.back();
        return;
    }
    encoding_ = view.starts_with(kUtf8Bom) ? Encoding::Utf8 : Encoding::Unmarked;
    bytes_ = std::move(bytes);
}

bool SettingsText::storesUtf8() const
{
    return encoding_ == Encoding::Utf8 || (!codec::isAscii(bytes_) && codec::isValidUtf8(bytes_));
}

std::optional<std::string> SettingsText::value(std::string_view section, std::string_view key) const
{
    switch (encoding_) {
    case Encoding::Unmarked:
    case Encoding::Utf8: {
        // ASCII names are the same bytes in either encoding: the file need not be scanned for them.
        const bool utf8 = (codec::isAscii(section) && codec::isAscii(key)) || storesUtf8();
        const auto value = utf8 ? ini::findValue<char>(bytes_, section, key)
                                : ini::findValue<char>(bytes_, codec::utf8ToGb18030(section), codec::utf8ToGb18030(key));
        if (value) return decodeBytes(*value); // either way, as values typed by hand may be in UTF-8
        return std::nullopt;
    }
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
        if (auto value = ini::findValue<char16_t>(units_, codec::utf8ToUtf16(section), codec::utf8ToUtf16(key)))
            return decodeUnits(*value);
        return std::nullopt;
    }
    return std::nullopt;
}

namespace {

// Makes `change` in `text`; false when it would leave the text as it was.
template <typename Char>
bool apply(std::basic_string<Char>& text, const ini::ValueChange<Char>& change)
{
    if (std::basic_string_view<Char>(text).substr(change.offset, change.length) == change.units) return false;
    text.replace(change.offset, change.length, change.units);
    return true;
}

} // namespace

bool SettingsText::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    if (encoding_ == Encoding::Utf16LittleEndian || encoding_ == Encoding::Utf16BigEndian) {
        const bool changed = apply(units_, ini::changeToStore<char16_t>(units_, codec::utf8ToUtf16(section),
                                                                        codec::utf8ToUtf16(key), codec::utf8ToUtf16(value)));
        if (changed) encoded_.reset();
        return changed;
    }
    return apply(bytes_, storesUtf8()
                             ? ini::changeToStore<char>(bytes_, section, key, value)
                             : ini::changeToStore<char>(bytes_, codec::utf8ToGb18030(section), codec::utf8ToGb18030(key),
                                                        encodeForCodePage(value)));
}

const std::string& SettingsText::bytes() const
{
    if (encoding_ == Encoding::Unmarked || encoding_ == Encoding::Utf8) return bytes_;
    if (encoded_) return *encoded_;
    const bool littleEndian = encoding_ == Encoding::Utf16LittleEndian;
    std::string bytes(littleEndian ? kUtf16LittleEndianBom : kUtf16BigEndianBom);
    bytes.reserve(bytes.size() + 2 * units_.size() + oddByte_.size());
    for (char16_t unit : units_) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    bytes += oddByte_;
    return encoded_.emplace(std::move(bytes));
}

} // namespace tavrin
