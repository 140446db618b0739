// Whole-file reads and crash-safe replacement of a small file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin::atomic_file {

// The file's bytes; nothing when it does not exist or is not a regular readable file.
std::optional<std::string> ReadAll(const std::filesystem::path& file);

// The moments of a replacement, in order, at which a crash can be simulated.
enum class Stage { TempCreated, HalfWritten, Flushed, Renamed };

// Test seam: when set, called at each stage (a test ends the process there to simulate a crash).
inline void (*StageHook)(Stage) = nullptr;

// Replaces the file with `bytes` through a temporary file in the same folder that is flushed
// to disk and renamed over it, keeping the old file's permissions. A file without any write
// permission counts as read-only and is refused. False when refused; the old file is then
// untouched. A successful replacement also removes the temporary files of writers that died.
bool Replace(const std::filesystem::path& file, std::string_view bytes);

} // namespace tavrin::atomic_file
