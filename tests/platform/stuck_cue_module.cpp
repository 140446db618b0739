// A sound module whose start never returns, as one held up by the system would be.
#include <unistd.h>

#include "sound/CueModule.h"

namespace {

void* openNever()
{
    for (;;)
        ::sleep(1000);
}

void play(void*, const char*) {}
void observe(void*, TavrinCueObserver, void*) {}
void close(void*) {}

constexpr TavrinCueModule kModule = {TAVRIN_CUE_MODULE_VERSION, &openNever, &play, &observe, &close};

} // namespace

extern "C" __attribute__((visibility("default"))) const TavrinCueModule* tavrin_cue_module()
{
    return &kModule;
}
