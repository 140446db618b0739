#include "core/CountdownKeys.h"

#include "core/SettingsFile.h"

namespace tavrin {

namespace {

constexpr std::string_view kSection = "set";
constexpr std::string_view kShowLed = "showled";
constexpr std::string_view kLength = "time";
constexpr std::string_view kReminder = "oneover";

} // namespace

bool ReadShowLed(const SettingsFile& file)
{
    return file.ReadFlag(kSection, kShowLed, false);
}

std::int32_t ReadLengthSeconds(const SettingsFile& file)
{
    return file.ReadNumber(kSection, kLength, 60);
}

std::int32_t ReadReminderSeconds(const SettingsFile& file)
{
    return file.ReadNumber(kSection, kReminder, 10);
}

CountdownSettings ReadCountdownSettings(const SettingsFile& file)
{
    CountdownSettings settings;
    settings.ShowLed = ReadShowLed(file);
    settings.LengthSeconds = ReadLengthSeconds(file);
    settings.ReminderSeconds = ReadReminderSeconds(file);
    return settings;
}

std::string ReadLengthText(const SettingsFile& file)
{
    return file.ReadText(kSection, kLength, "");
}

std::string ReadReminderText(const SettingsFile& file)
{
    return file.ReadText(kSection, kReminder, "");
}

void WriteShowLed(SettingsFile& file, bool showLed)
{
    file.WriteFlag(kSection, kShowLed, showLed);
}

void WriteLengthText(SettingsFile& file, std::string_view length)
{
    file.WriteText(kSection, kLength, length);
}

void WriteReminderText(SettingsFile& file, std::string_view reminder)
{
    file.WriteText(kSection, kReminder, reminder);
}

} // namespace tavrin
