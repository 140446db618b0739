#include "core/SettingsFile.h"

#include <cstdio>
#include <new>
#include <string>
#include <sys/stat.h>

#include "core/AtomicFile.h"
#include "core/IniText.h"
#include "core/IntText.h"
#include "core/ProgramDir.h"
#include "core/SettingsLocation.h"
#include "core/SettingsText.h"

namespace tavrin {

namespace {

std::string fullPath(const std::filesystem::path& file)
{
    std::error_code ec;
    auto full = std::filesystem::absolute(file, ec);
    return (ec ? file : full).string();
}

// A file's size as a reader takes it in, for sizes past a megabyte.
std::string sizeText(std::uintmax_t bytes)
{
    const bool gib = bytes >= std::uintmax_t{1} << 30;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", static_cast<double>(bytes) / (gib ? 1 << 30 : 1 << 20), gib ? "GiB" : "MiB");
    return text;
}

} // namespace

WriteError::WriteError(const std::filesystem::path& file) : std::runtime_error("Unable to write to " + fullPath(file))
{
}

SettingsFile::SettingsFile(std::filesystem::path file) : path_(std::move(file)) {}

std::filesystem::path SettingsFile::defaultPath()
{
    return pathIn(programDir());
}

std::filesystem::path SettingsFile::pathIn(const std::filesystem::path& programDir)
{
    // Never "set.ini" alone: that would be a file in whatever the working folder is.
    return programDir.empty() ? std::filesystem::path() : programDir / "set.ini";
}

std::optional<std::string> SettingsFile::unusable() const
{
    if (path_.empty()) {
        return "Tavrin cannot find the folder of its own executable (is /proc mounted?), where it keeps set.ini: "
               "its settings are neither read nor saved in this run.";
    }
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::uintmax_t>(st.st_size) > atomic_file::kLargestReadable) {
        return fullPath(path_) + " is " + sizeText(static_cast<std::uintmax_t>(st.st_size)) + ", more than the " +
               std::to_string(atomic_file::kLargestReadable >> 20) +
               " MiB a settings file may have: Tavrin runs on its default settings and leaves the file as it is.";
    }
    return std::nullopt;
}

std::string SettingsFile::readText(std::string_view section, std::string_view key, std::string_view def) const
{
    if (auto bytes = atomic_file::readAll(path_)) {
        if (auto value = SettingsText(std::move(*bytes)).value(section, key)) return *value;
    }
    return std::string(ini::withoutTrailingBlanks(def));
}

std::int32_t SettingsFile::readNumber(std::string_view section, std::string_view key, std::int32_t def) const
{
    std::string text = readText(section, key, "");
    if (text.size() > 2 && (text.starts_with("0x") || text.starts_with("0X"))) text.replace(0, 2, "$");
    return tryStrToInt(text).value_or(def);
}

bool SettingsFile::readFlag(std::string_view section, std::string_view key, bool def) const
{
    return readNumber(section, key, def ? 1 : 0) != 0;
}

// The text a write makes its change in: the one the batch left while the file is still as it
// left it, or the file read afresh.
SettingsText& SettingsFile::textToChange()
{
    if (batch_ && text_ && atomic_file::stampOf(path_) == stamp_) return *text_;
    text_.reset();
    stamp_ = {};
    std::string old;
    std::error_code ec;
    if (auto bytes = atomic_file::readAll(path_, &stamp_)) {
        old = std::move(*bytes);
    } else if (std::filesystem::status(path_, ec).type() != std::filesystem::file_type::not_found) {
        throw WriteError(path_); // there but unreadable: its other lines could not be kept
    }
    return text_.emplace(std::move(old));
}

void SettingsFile::writeText(std::string_view section, std::string_view key, std::string_view value)
{
    if (auto why = unusable()) throw SettingsUnusable(*why);
    bool fileHoldsText = false; // the file on disk is the text, changed or not
    try {
        SettingsText& text = textToChange();
        fileHoldsText = !text.setValue(section, key, value) || save(text);
    } catch (const std::bad_alloc&) {
        // the new text found no memory; nothing was written
    }
    if (!fileHoldsText || !batch_) text_.reset();
    if (!fileHoldsText) throw WriteError(path_);
}

bool SettingsFile::save(const SettingsText& text)
{
    std::error_code ec;
    const std::filesystem::path folder = path_.parent_path();
    if (!folderToCreate_.empty() && folder == folderToCreate_ && !std::filesystem::exists(folder, ec) &&
        !createPrivateFolders(folder))
        return false;
    return atomic_file::replace(path_, text.bytes(), &stamp_);
}

void SettingsFile::writeNumber(std::string_view section, std::string_view key, std::int32_t value)
{
    writeText(section, key, std::to_string(value));
}

void SettingsFile::writeFlag(std::string_view section, std::string_view key, bool value)
{
    writeText(section, key, value ? "1" : "0");
}

} // namespace tavrin
