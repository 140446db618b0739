// Where set.ini lives: beside the executable, or in the user's configuration folder when installed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tavrin {

// The file `make install` and the package put beside the installed executable: with it there,
// each user keeps set.ini in their own configuration folder. A build folder or a copied program
// folder has none and keeps set.ini beside the executable.
inline constexpr const char* kSettingsPerUserMarker = "settings-per-user";

struct SettingsLocation {
    // The set.ini read and written; empty when the program folder is unknown.
    std::filesystem::path file;
    // The set.ini beside the executable that a missing user's file starts as a copy of; empty
    // when `file` is that one.
    std::filesystem::path seed;
    bool operator==(const SettingsLocation&) const = default;
};

// The rule on given facts: the program folder (empty when unknown), whether the marker is in it,
// and XDG_CONFIG_HOME and HOME (null when unset). Per user, the file is
// $XDG_CONFIG_HOME/tavrin/set.ini, or $HOME/.config/tavrin/set.ini when that variable is unset or
// not absolute; with neither absolute, it stays beside the executable.
SettingsLocation settingsLocationFor(const std::filesystem::path& programDir, bool perUser, const char* configHome,
                                     const char* home);

// The rule for this process: the program folder (programDir()), its marker and the environment
// (the user database's home folder when HOME is unset).
SettingsLocation currentSettingsLocation(const std::filesystem::path& programDir);

// Starts a missing user's file as a byte-for-byte copy of the seed, creating its folder (0700).
// Nothing when there was nothing to copy or the copy is made; otherwise why it failed (the files
// are then as they were).
std::optional<std::string> startUserSettings(const SettingsLocation& where);

// Creates `folder` and its missing parents with mode 0700 (an existing one is left as it is);
// false when it is not a folder afterwards.
bool createPrivateFolders(const std::filesystem::path& folder);

} // namespace tavrin
