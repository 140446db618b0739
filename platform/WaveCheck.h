// Whether a cue file is a WAV that QSoundEffect can play to its end.
#pragma once

#include <filesystem>

// True for a complete RIFF/WAVE file of 8- or 16-bit PCM: a "fmt " chunk, then a non-empty
// "data" chunk that the file holds in full. QSoundEffect on Qt 6.4 leaves a truncated or
// garbage file loading for ever, and while any sample is loading, destroying an effect
// waits for it; such files must never reach it.
bool IsPlayableWave(const std::filesystem::path& file);
