// Our own cue sounds, synthesised: short tone sequences as 16-bit PCM WAV bytes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavrin {

// The bytes of the WAV file for "start.wav", "warn.wav", "end.wav", or "default" (the alert
// played when a cue file is missing or unplayable). Mono, 16-bit, 44100 Hz, under a second.
// Throws std::invalid_argument for any other name.
std::vector<std::uint8_t> synthesiseCue(std::string_view name);

} // namespace tavrin
