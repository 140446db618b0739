#include "core/Cues.h"

namespace tavrin {

std::string_view cueName(Cue cue)
{
    switch (cue) {
    case Cue::Start: return "start.wav";
    case Cue::Warn: return "warn.wav";
    case Cue::End: return "end.wav";
    }
    return {};
}

std::filesystem::path cuePath(const std::filesystem::path& programDir, std::string_view name)
{
    // Without a program folder "wave/" would be the working directory's: play the alert instead.
    if (programDir.empty())
        return {};
    return programDir / "wave" / name;
}

} // namespace tavrin
