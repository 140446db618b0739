/*
 * Picks the set.ini a process uses and gives a missing per-user one its first contents.
 * currentSettingsLocation gathers the marker, the environment and the home folder, and
 * settingsLocationFor turns them into a file and a seed. startUserSettings does nothing when the
 * seed is empty; otherwise it copies the seed's bytes once createPrivateFolders has made the
 * parent folder.
 */
#include "core/SettingsLocation.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/AtomicFile.h"
#include "core/SettingsFile.h"

namespace tavrin {

namespace {

bool absolute(const char* value)
{
    return value && value[0] == '/';
}

} // namespace

SettingsLocation settingsLocationFor(const std::filesystem::path& programDir, bool perUser, const char* configHome,
                                     const char* home)
{
    const std::filesystem::path beside = SettingsFile::pathIn(programDir);
    if (!perUser || programDir.empty()) return {beside, {}};
    std::filesystem::path base;
    // A relative or empty value counts as unset: with configHome "conf" and home "/home/u" the
    // file is /home/u/.config/tavrin/set.ini.
    if (absolute(configHome)) {
        base = configHome;
    } else if (absolute(home)) {
        base = std::filesystem::path(home) / ".config";
    } else {
        return {beside, {}}; // no home to keep them in: where an installed program kept them before
    }
    return {base / "tavrin" / "set.ini", beside};
}

SettingsLocation currentSettingsLocation(const std::filesystem::path& programDir)
{
    std::error_code ec;
    const bool perUser =
        !programDir.empty() && std::filesystem::is_regular_file(programDir / kSettingsPerUserMarker, ec);
    const char* home = std::getenv("HOME");
    // An empty HOME is looked up like an unset one. The user database may have no entry either;
    // the null then reaches absolute(), which rejects it.
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return settingsLocationFor(programDir, perUser, std::getenv("XDG_CONFIG_HOME"), home);
}

bool createPrivateFolders(const std::filesystem::path& folder)
{
    std::filesystem::path made;
    for (const auto& part : folder) {
        made /= part;
        // EEXIST also comes back for a plain file of that name, so the stat below decides whether
        // the result is a folder.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> startUserSettings(const SettingsLocation& where)
{
    if (where.seed.empty() || where.file.empty()) return std::nullopt;
    std::error_code ec;
    // The user's own file, or a link to one not made yet, rules: it is written through.
    if (std::filesystem::exists(std::filesystem::symlink_status(where.file, ec)) && std::filesystem::exists(where.file, ec))
        return std::nullopt;
    // Only a seed known to be absent ends quietly; one that cannot be examined goes on to the
    // read, whose failure is reported.
    if (std::filesystem::status(where.seed, ec).type() == std::filesystem::file_type::not_found) return std::nullopt;

    const std::string failed = "Tavrin could not copy " + where.seed.string() + " to " + where.file.string();
    const auto bytes = atomic_file::readAll(where.seed);
    if (!bytes) return failed + ": the first could not be read. Its settings start from the defaults.";
    if (!createPrivateFolders(where.file.parent_path()) || !atomic_file::replace(where.file, *bytes))
        return failed + ": the second could not be written. Its settings start from the defaults.";
    return std::nullopt;
}

} // namespace tavrin
