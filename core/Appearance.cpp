// The appearance keys of set.ini read and written in one order, and the window size clamp.
#include "core/Appearance.h"

#include <algorithm>

#include "core/SettingsFile.h"

namespace tavrin {

namespace {

constexpr auto kSection = "set";

std::int32_t Fit(std::int32_t value, std::int32_t least, std::optional<std::int32_t> screen, std::int32_t usual)
{
    const std::int32_t most = screen ? std::max(*screen, least) : usual;
    return std::min(std::max(value, least), most);
}

} // namespace

WindowSize FitWindowSize(WindowSize size, std::optional<WindowSize> screen)
{
    const auto width = screen ? std::optional(screen->Width) : std::nullopt;
    const auto height = screen ? std::optional(screen->Height) : std::nullopt;
    return {Fit(size.Width, MinimumWindowSize.Width, width, DefaultWindowSize.Width),
            Fit(size.Height, MinimumWindowSize.Height, height, DefaultWindowSize.Height)};
}

Appearance ReadAppearance(const SettingsFile& file)
{
    const Appearance defaults;
    Appearance read;
    read.Size.Width = file.ReadNumber(kSection, "formwidth", defaults.Size.Width);
    read.Size.Height = file.ReadNumber(kSection, "formheight", defaults.Size.Height);
    read.FontPoints = FitFontPoints(file.ReadNumber(kSection, "labelfontsize", defaults.FontPoints));
    read.FontName = file.ReadText(kSection, "labelfontname", defaults.FontName);
    read.TextColor = file.ReadText(kSection, "labelfontcolor", defaults.TextColor);
    read.ReminderColor = file.ReadText(kSection, "labelfontonecolor", defaults.ReminderColor);
    read.BackColor = file.ReadText(kSection, "backcolor", defaults.BackColor);
    return read;
}

void WriteAppearance(SettingsFile& file, const Appearance& appearance)
{
    file.WriteNumber(kSection, "formwidth", appearance.Size.Width);
    file.WriteNumber(kSection, "formheight", appearance.Size.Height);
    file.WriteNumber(kSection, "labelfontsize", appearance.FontPoints);
    file.WriteText(kSection, "labelfontname", appearance.FontName);
    file.WriteText(kSection, "labelfontcolor", appearance.TextColor);
    file.WriteText(kSection, "labelfontonecolor", appearance.ReminderColor);
    file.WriteText(kSection, "backcolor", appearance.BackColor);
}

} // namespace tavrin
