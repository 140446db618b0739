// Plays the cues through the program's sound module, loaded from the program's folder at the first cue.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/Cues.h"

struct TavrinCueModule;

// The module (tavrin-sound.so beside the executable) decodes and plays on a thread of its own,
// and is itself loaded on a thread at the first cue, so PlayWave never waits: not for the
// disk, nor for the sound server. Until the first cue nothing of the audio stack is loaded. A
// missing module is silence, as no sound server is.
class SoundCuePlayer : public tavrin::CuePlayer {
public:
    static constexpr const char* kModuleName = "tavrin-sound.so";

    explicit SoundCuePlayer(std::filesystem::path programDir);
    ~SoundCuePlayer() override;
    SoundCuePlayer(const SoundCuePlayer&) = delete;
    SoundCuePlayer& operator=(const SoundCuePlayer&) = delete;

    void PlayWave(std::string_view name) override;

    enum class Source { File, Alert };
    // Told on the sound thread, for each cue, which file was asked for and what plays. Set
    // before the first cue; the observer must not call back into the player.
    using Observer = std::function<void(const std::string& path, Source source)>;
    void Observe(Observer observer);

    // Whether the module is loaded and its thread running (false before the first cue).
    bool Loaded() const;

private:
    void Load();
    static void Told(void* self, const char* path, int source);

    const std::filesystem::path programDir_;
    Observer observer_;
    mutable std::mutex mutex_;
    std::thread loader_;
    // Under mutex_: the module once loaded, and the cue asked for while it loads.
    const TavrinCueModule* module_ = nullptr;
    void* player_ = nullptr;
    std::optional<std::string> pending_;
};
