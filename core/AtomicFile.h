// Whole-file reads and crash-safe replacement of a small file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tavrin::atomic_file {

// A larger file is never read into memory: a settings file of even tens of megabytes stays well
// below it, and a file of gigabytes would take as much memory.
inline constexpr std::uintmax_t kLargestReadable = std::uintmax_t{128} << 20;

// What a file's metadata tell of it: which file it is, its size and when it was last written.
// A file replaced or written since has another stamp, unless a write of the same size landed on
// the same file within the clock tick of the last one (a few milliseconds). The default stamp
// matches no file.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file a path leads to (through the symlinks FollowedPath follows); nothing
// when there is none.
std::optional<FileStamp> stampOf(const std::filesystem::path& file);

// The file's bytes; nothing when it does not exist (or lies beyond a link FollowedPath does not
// follow), is not a regular readable file, is larger than kLargestReadable, does not fit in the
// memory left, or cannot be read whole (a read error, or a file that keeps changing). `stamp`, when given, receives the
// file's stamp as it was when the read began.
std::optional<std::string> readAll(const std::filesystem::path& file, FileStamp* stamp = nullptr);

// The moments of a write, in order, at which a crash can be simulated. A rewrite in place
// passes HalfWritten and Flushed only.
enum class Stage { TempCreated, HalfWritten, Flushed, Renamed };

// Test seam: when set, called at each stage (a test ends the process there to simulate a crash).
inline void (*StageHook)(Stage) = nullptr;

// Test seam: when set, called in place of pread(2) for each read of a file's bytes (a test makes
// reads fail, or changes the file while it is read).
inline ssize_t (*ReadHook)(int fd, void* buffer, std::size_t count, off_t offset) = nullptr;

// Replaces the file with `bytes` through a temporary file in the same folder that is flushed
// to disk and renamed over it, keeping the old file's permissions. A symlink is kept and the
// file at the end of its chain replaced, or created with a new file's permissions when the link
// dangles (never its folder); a way that FollowedPath refuses (a loop, another user's link in
// a shared folder) is refused. A successful replacement also removes the temporary files of
// writers that died.
//
// Where the folder refuses the temporary file or the rename but the file itself is writable,
// the file is rewritten in place instead: from its first changed byte on, then cut to size and
// flushed. A crash during that write can leave the new bytes' beginning followed by the rest of
// the old file.
//
// A file without any write permission counts as read-only and is refused. False when refused;
// the old file is then as it was. `written`, when given, receives the stamp of the file written.
bool replace(const std::filesystem::path& file, std::string_view bytes, FileStamp* written = nullptr);

} // namespace tavrin::atomic_file
