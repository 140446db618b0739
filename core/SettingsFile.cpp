#include "core/SettingsFile.h"

#include <string>

#include "core/AtomicFile.h"
#include "core/IniText.h"
#include "core/IntText.h"
#include "core/ProgramDir.h"
#include "core/TextCodec.h"

namespace tavrin {

namespace {

constexpr std::size_t kMaxValueChars = 2047;

std::string FullPath(const std::filesystem::path& file)
{
    std::error_code ec;
    auto full = std::filesystem::absolute(file, ec);
    return (ec ? file : full).string();
}

// A stored value as UTF-8, at most kMaxValueChars characters. Only a prefix is decoded: no
// character takes more than four bytes in either encoding.
std::string DecodeValue(std::string_view bytes)
{
    if (codec::IsValidUtf8(bytes)) return std::string(codec::Utf8Prefix(bytes, kMaxValueChars));
    std::string text = codec::Gb18030ToUtf8(bytes.substr(0, 4 * kMaxValueChars));
    text.resize(codec::Utf8Prefix(text, kMaxValueChars).size());
    return text;
}

// The bytes to store for a value: GB18030, except where those bytes happen to be valid UTF-8
// ("微" is CE A2) and would read back as other characters; such a value is stored as UTF-8.
std::string EncodeValue(std::string_view value)
{
    std::string bytes = codec::Utf8ToGb18030(value);
    if (bytes != value && codec::IsValidUtf8(bytes) && codec::IsValidUtf8(value)) return std::string(value);
    return bytes;
}

} // namespace

WriteError::WriteError(const std::filesystem::path& file) : std::runtime_error("Unable to write to " + FullPath(file))
{
}

SettingsFile::SettingsFile(std::filesystem::path file) : path_(std::move(file)) {}

std::filesystem::path SettingsFile::DefaultPath()
{
    return PathIn(ProgramDir());
}

std::filesystem::path SettingsFile::PathIn(const std::filesystem::path& programDir)
{
    return programDir / "set.ini";
}

std::string SettingsFile::ReadText(std::string_view section, std::string_view key, std::string_view def) const
{
    auto bytes = atomic_file::ReadAll(path_);
    if (!bytes) return std::string(def);
    auto value = ini::FindValue(*bytes, codec::Utf8ToGb18030(section), codec::Utf8ToGb18030(key));
    if (!value) return std::string(def);
    return DecodeValue(*value);
}

std::int32_t SettingsFile::ReadNumber(std::string_view section, std::string_view key, std::int32_t def) const
{
    std::string text = ReadText(section, key, "");
    if (text.size() > 2 && (text.starts_with("0x") || text.starts_with("0X"))) text.replace(0, 2, "$");
    return TryStrToInt(text).value_or(def);
}

bool SettingsFile::ReadFlag(std::string_view section, std::string_view key, bool def) const
{
    return ReadNumber(section, key, def ? 1 : 0) != 0;
}

void SettingsFile::WriteText(std::string_view section, std::string_view key, std::string_view value)
{
    std::string old;
    std::error_code ec;
    if (auto bytes = atomic_file::ReadAll(path_)) {
        old = std::move(*bytes);
    } else if (std::filesystem::status(path_, ec).type() != std::filesystem::file_type::not_found) {
        throw WriteError(path_); // there but unreadable: its other lines could not be kept
    }
    std::string updated = ini::SetValue(old, codec::Utf8ToGb18030(section), codec::Utf8ToGb18030(key),
                                        EncodeValue(value));
    if (updated == old) return;
    if (!atomic_file::Replace(path_, updated)) throw WriteError(path_);
}

void SettingsFile::WriteNumber(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteText(section, key, std::to_string(value));
}

void SettingsFile::WriteFlag(std::string_view section, std::string_view key, bool value)
{
    WriteText(section, key, value ? "1" : "0");
}

} // namespace tavrin
