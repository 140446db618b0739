// A sound module whose start never returns, as one held up by the system would be.
#include <unistd.h>

#include "sound/CueModule.h"

namespace {

void* OpenNever()
{
    for (;;)
        ::sleep(1000);
}

void Play(void*, const char*) {}
void Observe(void*, TavrinCueObserver, void*) {}
void Close(void*) {}

constexpr TavrinCueModule kModule = {TAVRIN_CUE_MODULE_VERSION, &OpenNever, &Play, &Observe, &Close};

} // namespace

extern "C" __attribute__((visibility("default"))) const TavrinCueModule* tavrin_cue_module()
{
    return &kModule;
}
