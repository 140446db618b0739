// The sound module's one exported symbol: the table the program calls through.
#include "sound/CueModule.h"

#include <exception>

#include "sound/PulseCuePlayer.h"

namespace {

using tavrin::PulseCuePlayer;

void* open()
{
    try {
        return new PulseCuePlayer();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void play(void* player, const char* path)
{
    try {
        static_cast<PulseCuePlayer*>(player)->play(path);
    } catch (const std::exception&) {
        // A cue never affects the countdown.
    }
}

void observe(void* player, TavrinCueObserver observer, void* context)
{
    static_cast<PulseCuePlayer*>(player)->observe(observer, context);
}

void close(void* player)
{
    delete static_cast<PulseCuePlayer*>(player);
}

constexpr TavrinCueModule kModule = {TAVRIN_CUE_MODULE_VERSION, &open, &play, &observe, &close};

} // namespace

extern "C" __attribute__((visibility("default"))) const TavrinCueModule* tavrin_cue_module(void)
{
    return &kModule;
}
