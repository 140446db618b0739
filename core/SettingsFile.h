// Accessor for "set.ini": INI reads and writes with the Windows profile functions' rules.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/AtomicFile.h"
#include "core/SettingsText.h"

namespace tavrin {

// A refused write. what() is exactly "Unable to write to <full path>".
class WriteError : public std::runtime_error {
public:
    explicit WriteError(const std::filesystem::path& file);
};

// A write to a settings file that cannot be used at all (SettingsFile::unusable); what() says why.
class SettingsUnusable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opened for one burst of reads or writes and dropped at its end; it holds only the path,
// so every read sees what the last write left. Texts are UTF-8 here; on disk they are in the
// file's own encoding (SettingsText): GB18030, or UTF-8 or UTF-16 after a byte-order mark.
// Section and key names are matched without the blanks around them.
class SettingsFile {
public:
    // An empty path stands for a program folder that could not be found.
    explicit SettingsFile(std::filesystem::path file);

    // The settings file of this installation: "set.ini" beside the running executable.
    static std::filesystem::path defaultPath();
    // "set.ini" in the program folder `programDir`; empty when that folder is unknown (empty).
    static std::filesystem::path pathIn(const std::filesystem::path& programDir);

    // Why this file can be neither read nor written, or nothing when it can be used: there is no
    // program folder to hold it, or it is too large to be a settings file. Its reads then give
    // their defaults, and its writes throw SettingsUnusable with this text and leave it as it is.
    std::optional<std::string> unusable() const;

    // The value, or `def` without its trailing blanks when the file, section or key is absent.
    // A present empty value gives the empty text. At most 2047 bytes of its GB18030 form.
    std::string readText(std::string_view section, std::string_view key, std::string_view def) const;
    // readText with "0x"/"0X" turned into "$", then the integer text conversion;
    // `def` for any text that does not convert, the empty text included.
    std::int32_t readNumber(std::string_view section, std::string_view key, std::int32_t def) const;
    // readNumber with default 1 or 0; true when not 0.
    bool readFlag(std::string_view section, std::string_view key, bool def) const;

    // Store key=value, creating file, section and key as needed: the file is replaced, or
    // rewritten in place where its folder takes no new file. Throws WriteError when the file
    // cannot be written, SettingsUnusable when it is Unusable; the old file is then left as it was.
    void writeText(std::string_view section, std::string_view key, std::string_view value);
    void writeNumber(std::string_view section, std::string_view key, std::int32_t value);
    void writeFlag(std::string_view section, std::string_view key, bool value);

    // Makes the writes from here on one batch: each still reaches the disk before the next begins,
    // so a failure keeps the earlier ones, but starts from the text the batch last read or wrote
    // instead of reading the file again, as long as the file is still the one it left (same file,
    // size and modification time). For a burst that nothing else writes in between, such as the
    // close's seven keys: reading a file of tens of megabytes for each write costs seconds.
    void batchWrites() { batch_ = true; }

    const std::filesystem::path& path() const { return path_; }

    // Lets a write create `folder` (mode 0700, with its missing parents) when set.ini is in it
    // and it is not there yet: the user's configuration folder of an installed program, set at
    // start. Any other missing folder refuses the write. Empty (the default): none.
    static void createFolderOnWrite(std::filesystem::path folder) { folderToCreate_ = std::move(folder); }

private:
    SettingsText& textToChange();
    bool save(const SettingsText& text);

    static inline std::filesystem::path folderToCreate_;

    std::filesystem::path path_;
    bool batch_ = false;
    // During a write, and between the writes of a batch: the file's text and its stamp when this
    // accessor last read or wrote it.
    std::optional<SettingsText> text_;
    atomic_file::FileStamp stamp_;
};

} // namespace tavrin
