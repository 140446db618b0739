/*
 * Reads and writes three settings through SettingsFile under one section, each key name being
 * shared by its readers and its writer so they stay on the same key. Length and reminder can be
 * taken two ways: as a number with a fallback, or as the stored text, which still shows an entry
 * that is no number.
 */
#include "core/CountdownKeys.h"

#include "core/SettingsFile.h"

namespace tavrin {

namespace {

constexpr std::string_view kSection = "set";
constexpr std::string_view kShowLed = "showled";
constexpr std::string_view kLength = "time";
constexpr std::string_view kReminder = "oneover";

} // namespace

bool readShowLed(const SettingsFile& file)
{
    return file.readFlag(kSection, kShowLed, false);
}

std::int32_t readLengthSeconds(const SettingsFile& file)
{
    // The 60 replaces only text that does not convert; a stored "0" or "-5" comes back as it is.
    return file.readNumber(kSection, kLength, 60);
}

std::int32_t readReminderSeconds(const SettingsFile& file)
{
    return file.readNumber(kSection, kReminder, 10);
}

CountdownSettings readCountdownSettings(const SettingsFile& file)
{
    CountdownSettings settings;
    settings.ShowLed = readShowLed(file);
    settings.LengthSeconds = readLengthSeconds(file);
    settings.ReminderSeconds = readReminderSeconds(file);
    return settings;
}

std::string readLengthText(const SettingsFile& file)
{
    return file.readText(kSection, kLength, "");
}

std::string readReminderText(const SettingsFile& file)
{
    return file.readText(kSection, kReminder, "");
}

void writeShowLed(SettingsFile& file, bool showLed)
{
    file.writeFlag(kSection, kShowLed, showLed);
}

void writeLengthText(SettingsFile& file, std::string_view length)
{
    // Nothing is checked here: "abc" is stored as given, and readLengthSeconds then answers 60.
    file.writeText(kSection, kLength, length);
}

void writeReminderText(SettingsFile& file, std::string_view reminder)
{
    file.writeText(kSection, kReminder, reminder);
}

} // namespace tavrin
