// Plays the cues through the program's sound module, loaded from the program's folder at the first cue.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/Cues.h"

struct TavrinCueModule;

// The module (tavrin-sound.so beside the executable) decodes and plays on a thread of its own,
// and is itself loaded on a thread at the first cue, so playWave never waits: not for the
// disk, nor for the sound server. Until the first cue nothing of the audio stack is loaded. A
// missing module, or anything there that is not a regular file, is silence, as no sound server
// is. Nothing waits for the loading thread: not the destructor, nor the program's exit.
class SoundCuePlayer : public tavrin::CuePlayer {
public:
    static constexpr const char* kModuleName = "tavrin-sound.so";

    explicit SoundCuePlayer(std::filesystem::path programDir);
    ~SoundCuePlayer() override;
    SoundCuePlayer(const SoundCuePlayer&) = delete;
    SoundCuePlayer& operator=(const SoundCuePlayer&) = delete;

    void playWave(std::string_view name) override;

    enum class Source { File, Alert };
    // Told on the sound thread, for each cue, which file was asked for and what plays. Set
    // before the first cue; the observer must not call back into the player.
    using Observer = std::function<void(const std::string& path, Source source)>;
    void observe(Observer observer);

    // Whether the module is loaded and its thread running (false before the first cue).
    bool loaded() const;

private:
    // What the player shares with its loading thread, which may outlive it.
    struct Shared;
    static void load(std::shared_ptr<Shared> shared);
    static void told(void* shared, const char* path, int source);

    std::shared_ptr<Shared> shared_;
};
