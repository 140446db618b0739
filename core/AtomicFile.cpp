#include "core/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <new>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FollowedPath.h"

namespace tavrin::atomic_file {

namespace {

void reach(Stage stage)
{
    if (StageHook) StageHook(stage);
}

// Opens a fresh temporary file beside `file`. Created with 0666 so the umask applies to a new
// settings file as it would to any file the user creates.
int createTemp(const std::filesystem::path& file, std::filesystem::path& temp)
{
    static std::atomic<unsigned> counter{0};
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = file;
        temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                std::to_string(seed() % 100000);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

FileStamp stampFrom(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), st.st_size,
            st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// The stamp of the file open as `fd` into `stamp`, when asked for; one that matches no file when
// it cannot be taken.
void stampOpen(int fd, FileStamp* stamp)
{
    struct stat st {};
    if (stamp) *stamp = ::fstat(fd, &st) == 0 ? stampFrom(st) : FileStamp{};
}

// How many times a file that changes while it is read is read again before the read fails.
constexpr int kReadAttempts = 5;

// The whole of the regular file open as `fd`; nothing for anything else, for a read that fails
// (never a shorter text: written back, it would lose the rest of the file) and for a file that
// keeps changing while it is read.
std::optional<std::string> readFrom(int fd, FileStamp* stamp = nullptr)
{
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        struct stat before {};
        if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode)) return std::nullopt;
        if (static_cast<std::uintmax_t>(before.st_size) > kLargestReadable) return std::nullopt;
        std::string bytes;
        try {
            bytes.resize(static_cast<std::size_t>(before.st_size));
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
        std::size_t got = 0;
        // Stop at the size fstat gave: one read for a small file, as system calls are the cost here.
        while (got < bytes.size()) {
            ssize_t n = (ReadHook ? ReadHook : ::pread)(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return std::nullopt;
            if (n == 0) break; // it shrank since fstat
            got += static_cast<std::size_t>(n);
        }
        // A file that grew, shrank or was written to meanwhile has another stamp now.
        struct stat after {};
        if (::fstat(fd, &after) != 0) return std::nullopt;
        if (got == bytes.size() && stampFrom(after) == stampFrom(before)) {
            if (stamp) *stamp = stampFrom(before);
            return bytes;
        }
    }
    return std::nullopt;
}

bool writeFullyAt(int fd, std::string_view bytes, std::size_t offset)
{
    while (!bytes.empty()) {
        ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::size_t>(n);
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder)
{
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Removes the temporary files that writers which died mid-write left beside `file`. A temporary
// file names its writer's process; one whose process still runs may be in use and is kept.
void removeStaleTemps(const std::filesystem::path& file)
{
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        std::size_t dash = name.find('-', prefix.size());
        std::string pid = name.substr(prefix.size(), dash == std::string::npos ? std::string::npos : dash - prefix.size());
        if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        if (::kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
    }
}

enum class Outcome { Done, FolderRefused, Failed };

bool isRefusal(int error)
{
    return error == EACCES || error == EPERM;
}

// The atomic replacement: a temporary file beside `target`, written, flushed and renamed over
// it with the old file's permissions (`old`, when there is an old file). FolderRefused when the
// folder lets no file be created or renamed there; `target` is then untouched.
Outcome replaceThroughTemp(const std::filesystem::path& target, std::string_view bytes, const struct stat* old,
                           FileStamp* written)
{
    std::filesystem::path temp;
    int fd = createTemp(target, temp);
    if (fd < 0) return isRefusal(errno) ? Outcome::FolderRefused : Outcome::Failed;
    reach(Stage::TempCreated);

    bool ok = true;
    if (old) {
        ok = ::fchmod(fd, old->st_mode & 07777) == 0;
        if (ok && (old->st_uid != ::geteuid() || old->st_gid != ::getegid())) {
            [[maybe_unused]] int ignored = ::fchown(fd, old->st_uid, old->st_gid); // only root can; best effort
        }
    }
    std::size_t half = bytes.size() / 2;
    ok = ok && writeFullyAt(fd, bytes.substr(0, half), 0);
    if (ok) reach(Stage::HalfWritten);
    ok = ok && writeFullyAt(fd, bytes.substr(half), half) && ::fsync(fd) == 0;
    if (ok) stampOpen(fd, written);
    ok = ::close(fd) == 0 && ok;
    if (ok) reach(Stage::Flushed);
    if (!ok) {
        ::unlink(temp.c_str());
        return Outcome::Failed;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno; // a shared folder with the sticky bit refuses to replace another user's file
        ::unlink(temp.c_str());
        return isRefusal(error) ? Outcome::FolderRefused : Outcome::Failed;
    }
    reach(Stage::Renamed);
    syncFolder(target.parent_path());
    removeStaleTemps(target);
    return Outcome::Done;
}

// Rewrites `target` where it lies, for a folder that takes no new file: only the bytes from the
// first change on are written, then the file is cut to size and flushed. Room for a longer text
// is taken first, so a full disk refuses before a byte changes; a write that fails after all
// puts the old bytes back.
bool rewriteInPlace(const std::filesystem::path& target, std::string_view bytes, FileStamp* written)
{
    int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return false;
    const auto old = readFrom(fd);
    bool ok = old.has_value();
    if (ok && bytes.size() > old->size()) {
        const auto grow = static_cast<off_t>(bytes.size() - old->size());
        // A file system that cannot reserve space still takes the write.
        ok = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(old->size()), grow) == 0 || errno == EOPNOTSUPP;
    }
    if (!ok) {
        ::close(fd);
        return false;
    }

    std::size_t from = 0;
    while (from < old->size() && from < bytes.size() && (*old)[from] == bytes[from]) ++from;
    const std::string_view changed = bytes.substr(from);
    const std::size_t half = changed.size() / 2;
    ok = writeFullyAt(fd, changed.substr(0, half), from);
    if (ok) reach(Stage::HalfWritten);
    ok = ok && writeFullyAt(fd, changed.substr(half), from + half) &&
         ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    if (ok) stampOpen(fd, written);
    if (!ok) {
        writeFullyAt(fd, std::string_view(*old).substr(from), from);
        [[maybe_unused]] int ignored = ::ftruncate(fd, static_cast<off_t>(old->size()));
        ::fsync(fd);
    }
    ok = ::close(fd) == 0 && ok;
    if (ok) reach(Stage::Flushed);
    return ok;
}

} // namespace

std::optional<FileStamp> stampOf(const std::filesystem::path& file)
{
    const auto end = followedPath(file);
    struct stat st {};
    if (!end || ::lstat(end->c_str(), &st) != 0) return std::nullopt;
    return stampFrom(st);
}

std::optional<std::string> readAll(const std::filesystem::path& file, FileStamp* stamp)
{
    const auto end = followedPath(file);
    if (!end) return std::nullopt;
    // The path is free of links: one that appears at its end since is not followed either.
    int fd = ::open(end->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW); // a FIFO must not block
    if (fd < 0) return std::nullopt;
    auto bytes = readFrom(fd, stamp);
    ::close(fd);
    return bytes;
}

bool replace(const std::filesystem::path& file, std::string_view bytes, FileStamp* written)
{
    // Through a symlink, replace the file it points to and keep the link.
    const auto end = followedPath(file);
    if (!end) return false;
    const std::filesystem::path& target = *end;

    struct stat old {};
    bool exists = ::lstat(target.c_str(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode)) return false;
        // Root passes access(); the permission bits still mark the file read-only.
        if (::access(target.c_str(), W_OK) != 0 || (old.st_mode & 0222) == 0) return false;
    } else if (errno != ENOENT) {
        return false;
    }

    switch (replaceThroughTemp(target, bytes, exists ? &old : nullptr, written)) {
    case Outcome::Done: return true;
    case Outcome::FolderRefused: return exists && rewriteInPlace(target, bytes, written);
    case Outcome::Failed: return false;
    }
    return false;
}

} // namespace tavrin::atomic_file
