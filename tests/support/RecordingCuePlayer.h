// A cue player that records the names it was asked to play.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Cues.h"

class RecordingCuePlayer : public tavrin::CuePlayer {
public:
    void playWave(std::string_view name) override { played.emplace_back(name); }
    std::vector<std::string> played;
};
