// The countdown's keys in set.ini: its length, its first reminder and the LED choice, read for the
// countdown and read and written as typed by the time dialog. No other file names them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Countdown.h"

namespace tavrin {

class SettingsFile;

// As the countdown reads them: the LED display off, a length of 60 s, a reminder at 10 s when
// missing or no integer text (SettingsFile::readNumber).
bool readShowLed(const SettingsFile& file);
std::int32_t readLengthSeconds(const SettingsFile& file);
std::int32_t readReminderSeconds(const SettingsFile& file);
// The three of them as a reload takes them, read in that order.
CountdownSettings readCountdownSettings(const SettingsFile& file);

// As the time dialog shows them: the stored texts, "" when missing.
std::string readLengthText(const SettingsFile& file);
std::string readReminderText(const SettingsFile& file);

// As the time dialog stores them: the texts as typed.
void writeShowLed(SettingsFile& file, bool showLed);
void writeLengthText(SettingsFile& file, std::string_view length);
void writeReminderText(SettingsFile& file, std::string_view reminder);

} // namespace tavrin
