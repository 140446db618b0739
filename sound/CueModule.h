// The C interface of the program's sound module (tavrin-sound.so), loaded at the first cue.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define TAVRIN_CUE_MODULE_VERSION 1
#define TAVRIN_CUE_MODULE_ENTRY "tavrin_cue_module"

// What a cue request ended up playing.
enum TavrinCueSource {
    TAVRIN_CUE_FILE = 1,  // the file asked for
    TAVRIN_CUE_ALERT = 2, // the built-in alert, the file being missing or unplayable
};

// Told on the sound thread for each request: the path asked for and the source chosen.
typedef void (*TavrinCueObserver)(void* context, const char* path, int source);

struct TavrinCueModule {
    int version;
    // Starts the sound thread; connects to no server yet. NULL when it cannot start.
    void* (*open)(void);
    // Returns at once: the file is read and played on the sound thread, cutting off the cue
    // still playing. `path` is the file's bytes as the system names it.
    void (*play)(void* player, const char* path);
    // Set before the first play; NULL to stop being told.
    void (*observe)(void* player, TavrinCueObserver observer, void* context);
    // Stops the cue and the sound thread. Waits for that thread at most briefly.
    void (*close)(void* player);
};

typedef const struct TavrinCueModule* (*TavrinCueModuleEntry)(void);

#ifdef __cplusplus
}
#endif
