// The appearance keys of set.ini read and written in one order, and the window size clamp.
#include "core/Appearance.h"

#include <algorithm>

#include "core/SettingsFile.h"

namespace tavrin {

namespace {

// Moves the appearance between set.ini and an Appearance, and separately holds a window size to
// usable bounds. Reading and writing use the same section and key names, so a key renamed in one
// must be renamed in the other. The stored size passes through unclamped; fitWindowSize has to be
// applied by whoever uses it.
constexpr auto kSection = "set";

// Raising the upper bound to `least` keeps the bounds from crossing. With least 40, a value of
// 3000 gives 1920 on a 1920 screen and 40 on a 30 screen; with no screen and usual 473 it gives
// 473.
std::int32_t fit(std::int32_t value, std::int32_t least, std::optional<std::int32_t> screen, std::int32_t usual)
{
    const std::int32_t most = screen ? std::max(*screen, least) : usual;
    return std::min(std::max(value, least), most);
}

} // namespace

WindowSize fitWindowSize(WindowSize size, std::optional<WindowSize> screen)
{
    const auto width = screen ? std::optional(screen->Width) : std::nullopt;
    const auto height = screen ? std::optional(screen->Height) : std::nullopt;
    return {fit(size.Width, MinimumWindowSize.Width, width, DefaultWindowSize.Width),
            fit(size.Height, MinimumWindowSize.Height, height, DefaultWindowSize.Height)};
}

Appearance readAppearance(const SettingsFile& file)
{
    const Appearance defaults;
    Appearance read;
    read.Size.Width = file.readNumber(kSection, "formwidth", defaults.Size.Width);
    read.Size.Height = file.readNumber(kSection, "formheight", defaults.Size.Height);
    // Unlike the size, the points are fitted on reading, so an out-of-range stored number does not
    // reach the caller.
    read.FontPoints = fitFontPoints(file.readNumber(kSection, "labelfontsize", defaults.FontPoints));
    read.FontName = file.readText(kSection, "labelfontname", defaults.FontName);
    read.TextColor = file.readText(kSection, "labelfontcolor", defaults.TextColor);
    read.ReminderColor = file.readText(kSection, "labelfontonecolor", defaults.ReminderColor);
    read.BackColor = file.readText(kSection, "backcolor", defaults.BackColor);
    return read;
}

// Values go out exactly as given: neither the size nor the points are fitted here.
void writeAppearance(SettingsFile& file, const Appearance& appearance)
{
    file.writeNumber(kSection, "formwidth", appearance.Size.Width);
    file.writeNumber(kSection, "formheight", appearance.Size.Height);
    file.writeNumber(kSection, "labelfontsize", appearance.FontPoints);
    file.writeText(kSection, "labelfontname", appearance.FontName);
    file.writeText(kSection, "labelfontcolor", appearance.TextColor);
    file.writeText(kSection, "labelfontonecolor", appearance.ReminderColor);
    file.writeText(kSection, "backcolor", appearance.BackColor);
}

} // namespace tavrin
