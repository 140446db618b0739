#include "core/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin::atomic_file {

namespace {

void Reach(Stage stage)
{
    if (StageHook) StageHook(stage);
}

bool WriteFully(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Opens a fresh temporary file beside `file`. Created with 0666 so the umask applies to a new
// settings file as it would to any file the user creates.
int CreateTemp(const std::filesystem::path& file, std::filesystem::path& temp)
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

void SyncFolder(const std::filesystem::path& folder)
{
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Removes the temporary files that writers which died mid-write left beside `file`. A temporary
// file names its writer's process; one whose process still runs may be in use and is kept.
void RemoveStaleTemps(const std::filesystem::path& file)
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

} // namespace

std::optional<std::string> ReadAll(const std::filesystem::path& file)
{
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); // a FIFO must not block
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // Stop at the size fstat gave: one read for a small file, as system calls are the cost here.
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

bool Replace(const std::filesystem::path& file, std::string_view bytes)
{
    // Through a symlink, replace the file it points to and keep the link.
    std::filesystem::path target = file;
    std::error_code ec;
    if (std::filesystem::is_symlink(file, ec)) {
        auto resolved = std::filesystem::weakly_canonical(file, ec);
        if (!ec) target = resolved;
    }

    struct stat old {};
    bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode)) return false;
        // Root passes access(); the permission bits still mark the file read-only.
        if (::access(target.c_str(), W_OK) != 0 || (old.st_mode & 0222) == 0) return false;
    } else if (errno != ENOENT) {
        return false;
    }

    std::filesystem::path temp;
    int fd = CreateTemp(target, temp);
    if (fd < 0) return false;
    Reach(Stage::TempCreated);

    bool ok = true;
    if (exists) {
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
        if (ok && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
            [[maybe_unused]] int ignored = ::fchown(fd, old.st_uid, old.st_gid); // only root can; best effort
        }
    }
    std::size_t half = bytes.size() / 2;
    ok = ok && WriteFully(fd, bytes.substr(0, half));
    if (ok) Reach(Stage::HalfWritten);
    ok = ok && WriteFully(fd, bytes.substr(half)) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) Reach(Stage::Flushed);
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    Reach(Stage::Renamed);
    SyncFolder(target.parent_path());
    RemoveStaleTemps(target);
    return true;
}

} // namespace tavrin::atomic_file
