#include "sound/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin {

namespace {

class FileBytes : public ByteSource {
public:
    FileBytes(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~FileBytes() override { ::close(fd_); }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // The size when opened: a file that shrinks meanwhile reads short, one that grows is read
    // no further.
    std::uint64_t size() const override { return size_; }

    std::size_t readAt(std::uint64_t offset, void* into, std::size_t count) const override
    {
        std::size_t done = 0;
        while (done < count && offset + done < size_) {
            const ssize_t n = ::pread(fd_, static_cast<char*>(into) + done, count - done, off_t(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += std::size_t(n);
        }
        return done;
    }

private:
    int fd_;
    std::uint64_t size_;
};

} // namespace

std::unique_ptr<ByteSource> openRegularFile(const std::filesystem::path& path)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FileBytes>(fd, std::uint64_t(st.st_size));
}

} // namespace tavrin
