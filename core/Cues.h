// The three sound cues, the files they come from, and the seam through which they are played.
#pragma once

#include <array>
#include <filesystem>
#include <string_view>

namespace tavrin {

enum class Cue { Start, Warn, End };

// Every cue: the build synthesises a file for each into the program's wave folder.
inline constexpr std::array kCues = {Cue::Start, Cue::Warn, Cue::End};

// "start.wav", "warn.wav", "end.wav".
std::string_view cueName(Cue cue);

// <programDir>/wave/<name>; empty when the program folder is unknown.
std::filesystem::path cuePath(const std::filesystem::path& programDir, std::string_view name);

// Plays a cue by name without waiting; a new cue cuts off the one still playing.
// Never reports a failure: a missing or unplayable file gives the default alert.
class CuePlayer {
public:
    virtual ~CuePlayer() = default;
    virtual void playWave(std::string_view name) = 0;
};

} // namespace tavrin
