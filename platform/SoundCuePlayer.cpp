// SoundCuePlayer: the sound module loaded by its path's bytes, each cue handed to it by path.
#include "SoundCuePlayer.h"

#include <dlfcn.h>

#include "sound/CueModule.h"

SoundCuePlayer::SoundCuePlayer(std::filesystem::path programDir)
    : programDir_(std::move(programDir))
{
}

SoundCuePlayer::~SoundCuePlayer()
{
    if (loader_.joinable())
        loader_.join();
    // The module stays mapped: a sound thread stuck in the system may still run its code.
    if (player_)
        module_->close(player_);
}

void SoundCuePlayer::PlayWave(std::string_view name)
{
    try {
        std::string path = tavrin::CuePath(programDir_, name).native();
        std::lock_guard lock(mutex_);
        if (player_) {
            module_->play(player_, path.c_str());
            return;
        }
        // The library and its dependencies take tens of milliseconds to map, more from a cold
        // disk: the cue waits for them, the window does not.
        pending_ = std::move(path);
        if (!loader_.joinable())
            loader_ = std::thread(&SoundCuePlayer::Load, this);
    } catch (...) {
        // A cue never affects the countdown.
    }
}

void SoundCuePlayer::Observe(Observer observer)
{
    observer_ = std::move(observer);
}

bool SoundCuePlayer::Loaded() const
{
    std::lock_guard lock(mutex_);
    return player_ != nullptr;
}

void SoundCuePlayer::Load()
{
    // By the path's own bytes: the folder's name may be in any encoding.
    void* handle = ::dlopen((programDir_ / kModuleName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return;
    const auto entry = reinterpret_cast<TavrinCueModuleEntry>(::dlsym(handle, TAVRIN_CUE_MODULE_ENTRY));
    const TavrinCueModule* module = entry ? entry() : nullptr;
    if (!module || module->version != TAVRIN_CUE_MODULE_VERSION)
        return;
    void* player = module->open();
    if (!player)
        return;
    if (observer_)
        module->observe(player, &SoundCuePlayer::Told, this);
    std::lock_guard lock(mutex_);
    module_ = module;
    player_ = player;
    if (pending_)
        module_->play(player_, pending_->c_str());
    pending_.reset();
}

void SoundCuePlayer::Told(void* self, const char* path, int source)
{
    static_cast<SoundCuePlayer*>(self)->observer_(path, source == TAVRIN_CUE_ALERT ? Source::Alert : Source::File);
}
