// SoundCuePlayer: the sound module loaded from a regular file only, each cue handed to it by path.
#include "SoundCuePlayer.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "sound/CueModule.h"

struct SoundCuePlayer::Shared {
    explicit Shared(std::filesystem::path dir) : programDir(std::move(dir)) {}

    const std::filesystem::path programDir;
    Observer observer;
    std::mutex mutex;
    // Under mutex: whether a loading thread was started, whether the player is gone, the module
    // once loaded, and the cue asked for while it loads.
    bool loading = false;
    bool closed = false;
    const TavrinCueModule* module = nullptr;
    void* player = nullptr;
    std::optional<std::string> pending;
};

namespace {

// The module at `path`, or null. Only a regular file reaches the dynamic loader: it opens what it
// loads blocking, under a lock of its own that any later load needs (a text conversion loads
// one), so a FIFO there would hold up the whole program, exit included.
void* openModule(const std::filesystem::path& path)
{
    // By the path's own bytes (the folder's name may be in any encoding), without waiting for a
    // FIFO's writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    void* handle = nullptr;
    struct stat checked {};
    if (::fstat(fd, &checked) == 0 && S_ISREG(checked.st_mode)) {
        // Through the descriptor, so the file checked is the one loaded whatever takes its name
        // meanwhile; by the name where there is no /proc.
        const std::string byDescriptor = "/proc/self/fd/" + std::to_string(fd);
        struct stat named {};
        const bool viaProc = ::stat(byDescriptor.c_str(), &named) == 0 && named.st_dev == checked.st_dev
            && named.st_ino == checked.st_ino;
        handle = ::dlopen(viaProc ? byDescriptor.c_str() : path.c_str(), RTLD_NOW | RTLD_LOCAL);
        // The descriptor stays open with the module it names: the dynamic loader knows a module
        // by its name and would take another file opened later under this number for this one.
        if (handle && viaProc)
            return handle;
    }
    ::close(fd);
    return handle;
}

} // namespace

SoundCuePlayer::SoundCuePlayer(std::filesystem::path programDir)
    : shared_(std::make_shared<Shared>(std::move(programDir)))
{
}

SoundCuePlayer::~SoundCuePlayer()
{
    // The loading thread is not waited for: it may be held up by the disk or the system. It sees
    // the player gone and closes what it opens afterwards itself.
    const TavrinCueModule* module = nullptr;
    void* player = nullptr;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->closed = true;
        module = shared_->module;
        player = std::exchange(shared_->player, nullptr);
    }
    // The module stays mapped: a sound thread stuck in the system may still run its code.
    if (player)
        module->close(player);
}

void SoundCuePlayer::playWave(std::string_view name)
{
    try {
        std::string path = tavrin::cuePath(shared_->programDir, name).native();
        std::lock_guard lock(shared_->mutex);
        if (shared_->player) {
            shared_->module->play(shared_->player, path.c_str());
            return;
        }
        // The library and its dependencies take tens of milliseconds to map, more from a cold
        // disk: the cue waits for them, the window does not.
        shared_->pending = std::move(path);
        if (!shared_->loading) {
            std::thread(&SoundCuePlayer::load, shared_).detach();
            shared_->loading = true;
        }
    } catch (...) {
        // A cue never affects the countdown.
    }
}

void SoundCuePlayer::observe(Observer observer)
{
    shared_->observer = std::move(observer);
}

bool SoundCuePlayer::loaded() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->player != nullptr;
}

void SoundCuePlayer::load(std::shared_ptr<Shared> shared)
{
    void* handle = openModule(shared->programDir / kModuleName);
    if (!handle)
        return;
    const auto entry = reinterpret_cast<TavrinCueModuleEntry>(::dlsym(handle, TAVRIN_CUE_MODULE_ENTRY));
    const TavrinCueModule* module = entry ? entry() : nullptr;
    if (!module || module->version != TAVRIN_CUE_MODULE_VERSION)
        return;
    {
        std::lock_guard lock(shared->mutex);
        if (shared->closed)
            return;
    }
    void* player = module->open();
    if (!player)
        return;
    if (shared->observer)
        module->observe(player, &SoundCuePlayer::told, shared.get());
    std::unique_lock lock(shared->mutex);
    if (shared->closed) {
        lock.unlock();
        module->close(player);
        return;
    }
    shared->module = module;
    shared->player = player;
    if (shared->pending)
        module->play(player, shared->pending->c_str());
    shared->pending.reset();
}

void SoundCuePlayer::told(void* shared, const char* path, int source)
{
    static_cast<Shared*>(shared)->observer(path, source == TAVRIN_CUE_ALERT ? Source::Alert : Source::File);
}
