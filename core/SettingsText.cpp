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
std::string DecodeBytes(std::string_view bytes)
{
    if (codec::IsValidUtf8(bytes)) return std::string(codec::Utf8PrefixWithinGb18030(bytes, kMaxValueBytes));
    return codec::Gb18030ToUtf8(codec::Gb18030Prefix(bytes, kMaxValueBytes));
}

std::string DecodeUnits(std::u16string_view units)
{
    // Every character takes a byte at least, so more units than that can never come back.
    if (units.size() > kMaxValueBytes) {
        units = units.substr(0, kMaxValueBytes);
        if (units.back() >= 0xD800 && units.back() <= 0xDBFF) units.remove_suffix(1);
    }
    std::string text = codec::Utf16ToUtf8(units);
    text.resize(codec::Utf8PrefixWithinGb18030(text, kMaxValueBytes).size());
    return text;
}

// The code page bytes of a value: GB18030, except where those bytes happen to be valid UTF-8
// ("微" is CE A2) and would read back as other characters; such a value is stored as UTF-8.
std::string EncodeForCodePage(std::string_view value)
{
    std::string bytes = codec::Utf8ToGb18030(value);
    if (bytes != value && codec::IsValidUtf8(bytes) && codec::IsValidUtf8(value)) return std::string(value);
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

bool SettingsText::StoresUtf8() const
{
    return encoding_ == Encoding::Utf8 || (!codec::IsAscii(bytes_) && codec::IsValidUtf8(bytes_));
}

std::optional<std::string> SettingsText::Value(std::string_view section, std::string_view key) const
{
    switch (encoding_) {
    case Encoding::Unmarked:
    case Encoding::Utf8: {
        // ASCII names are the same bytes in either encoding: the file need not be scanned for them.
        const bool utf8 = (codec::IsAscii(section) && codec::IsAscii(key)) || StoresUtf8();
        const auto value = utf8 ? ini::FindValue<char>(bytes_, section, key)
                                : ini::FindValue<char>(bytes_, codec::Utf8ToGb18030(section), codec::Utf8ToGb18030(key));
        if (value) return DecodeBytes(*value); // either way, as values typed by hand may be in UTF-8
        return std::nullopt;
    }
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
        if (auto value = ini::FindValue<char16_t>(units_, codec::Utf8ToUtf16(section), codec::Utf8ToUtf16(key)))
            return DecodeUnits(*value);
        return std::nullopt;
    }
    return std::nullopt;
}

namespace {

// Makes `change` in `text`; false when it would leave the text as it was.
template <typename Char>
bool Apply(std::basic_string<Char>& text, const ini::ValueChange<Char>& change)
{
    if (std::basic_string_view<Char>(text).substr(change.offset, change.length) == change.units) return false;
    text.replace(change.offset, change.length, change.units);
    return true;
}

} // namespace

bool SettingsText::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    if (encoding_ == Encoding::Utf16LittleEndian || encoding_ == Encoding::Utf16BigEndian) {
        const bool changed = Apply(units_, ini::ChangeToStore<char16_t>(units_, codec::Utf8ToUtf16(section),
                                                                        codec::Utf8ToUtf16(key), codec::Utf8ToUtf16(value)));
        if (changed) encoded_.reset();
        return changed;
    }
    return Apply(bytes_, StoresUtf8()
                             ? ini::ChangeToStore<char>(bytes_, section, key, value)
                             : ini::ChangeToStore<char>(bytes_, codec::Utf8ToGb18030(section), codec::Utf8ToGb18030(key),
                                                        EncodeForCodePage(value)));
}

const std::string& SettingsText::Bytes() const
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
