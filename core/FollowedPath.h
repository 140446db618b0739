// Where a path leads through its symlinks, following only links that may be trusted.
#pragma once

#include <filesystem>
#include <optional>

namespace tavrin {

// How many symlinks a path may pass through, as the kernel allows.
inline constexpr int kMostLinks = 40;

// The absolute path, free of links, that `file` leads to: each link on the way, set.ini's own
// and its folders', is replaced by what it names, a relative one taken from the link's own
// folder. The last name need not exist: a dangling link leads to the file it would make.
//
// Nothing when the way loops or passes more than kMostLinks links, passes a folder that is
// missing or is no folder, or passes a link planted by someone else: in a folder others can
// write to (group or world, sticky or not), a link is followed only when it belongs to the user
// running the program or to the folder's owner, as the kernel's protected_symlinks rule has it
// for sticky folders. The program opens the end of the way itself, where that rule is not asked.
std::optional<std::filesystem::path> followedPath(const std::filesystem::path& file);

} // namespace tavrin
