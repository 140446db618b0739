// Plays one cue at a time through the PulseAudio client library, on a thread of its own.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "sound/CueModule.h"

namespace tavrin {

// The caller's thread only hands over a path: the file is opened, checked and decoded, the
// server connected and the sound written on the sound thread. No server is silence; a server
// that dies or comes up later is connected again at the next cue.
class PulseCuePlayer {
public:
    PulseCuePlayer();
    // Stops the cue and the thread, waiting for it at most kStopWait (a thread stuck in the
    // system is left behind rather than holding the program's exit up).
    ~PulseCuePlayer();
    PulseCuePlayer(const PulseCuePlayer&) = delete;
    PulseCuePlayer& operator=(const PulseCuePlayer&) = delete;

    // Any thread; returns at once. A missing or unplayable file plays the built-in alert.
    void play(std::string path);
    void observe(TavrinCueObserver observer, void* context);

    struct Worker;

private:
    std::shared_ptr<Worker> worker_;
    std::thread thread_;
};

} // namespace tavrin
