// The window's appearance as set.ini keeps it: its keys, their defaults, and the size clamps start-up applies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/FontPoints.h"

namespace tavrin {

class SettingsFile;

// An outer window size in pixels.
struct WindowSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const WindowSize&) const = default;
};

// The size of a first start, and the least a window is held to: big enough to see and grab.
inline constexpr WindowSize DefaultWindowSize{473, 149};
inline constexpr WindowSize MinimumWindowSize{40, 20};

// `size` held between MinimumWindowSize and `screen`, the screen's available area (a screen
// smaller than the minimum holds it to the minimum); with no screen known, at most DefaultWindowSize.
WindowSize fitWindowSize(WindowSize size, std::optional<WindowSize> screen);

// The appearance keys of [set], in the order they are read at start-up and written at close.
struct Appearance {
    WindowSize Size = DefaultWindowSize;          // "formwidth", "formheight", as stored
    std::int32_t FontPoints = DefaultFontPoints;  // "labelfontsize", held by fitFontPoints
    std::string FontName = "宋体";                // "labelfontname"
    std::string TextColor = "clLime";             // "labelfontcolor", the counting colour's ColorText
    std::string ReminderColor = "clred";          // "labelfontonecolor", the colour from the first reminder on
    std::string BackColor = "clBlack";            // "backcolor"
};

// Every key, each with its default where it is absent or its number does not convert. The
// colours stay texts: they are converted, and fail, where they are applied.
Appearance readAppearance(const SettingsFile& file);

// Writes the keys in Appearance's order; the first refused write throws as SettingsFile's writes
// do, and the keys after it are left as they were.
void writeAppearance(SettingsFile& file, const Appearance& appearance);

} // namespace tavrin
