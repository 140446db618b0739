#include "core/FollowedPath.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tavrin {

namespace {

// Whether the link `link` found in `folder` may be followed.
bool trusted(const std::filesystem::path& folder, const struct stat& link)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return false;
    const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return !othersWrite || link.st_uid == ::geteuid() || link.st_uid == st.st_uid;
}

// The names of `path` onto `names`, which is taken from its end: the first name goes last.
void pushNames(const std::filesystem::path& path, std::vector<std::string>& names)
{
    std::vector<std::string> in;
    for (const auto& name : path.relative_path()) in.push_back(name.string());
    names.insert(names.end(), in.rbegin(), in.rend());
}

} // namespace

std::optional<std::filesystem::path> followedPath(const std::filesystem::path& file)
{
    std::filesystem::path at = "/"; // where the names so far lead, always free of links
    if (file.is_relative()) {
        std::error_code ec;
        at = std::filesystem::current_path(ec);
        if (ec) return std::nullopt;
    }
    std::vector<std::string> names;
    pushNames(file, names);
    int links = 0;
    while (!names.empty()) {
        const std::string name = std::move(names.back());
        names.pop_back();
        if (name.empty() || name == ".") continue;
        // The folder reached is free of links, so ".." is its parent, as the kernel takes it.
        if (name == "..") {
            at = at.parent_path();
            continue;
        }
        const std::filesystem::path next = at / name;
        struct stat st {};
        if (::lstat(next.c_str(), &st) != 0) {
            // Only the last name may be missing: a dangling link's file, or a file not made yet.
            if (errno == ENOENT && names.empty()) return next;
            return std::nullopt;
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > kMostLinks || !trusted(at, st)) return std::nullopt;
            std::error_code ec;
            const std::filesystem::path target = std::filesystem::read_symlink(next, ec);
            if (ec || target.empty()) return std::nullopt;
            if (target.is_absolute()) at = "/";
            pushNames(target, names);
            continue;
        }
        if (!names.empty() && !S_ISDIR(st.st_mode)) return std::nullopt;
        at = next;
    }
    return at;
}

} // namespace tavrin
