// Fuzzes set.ini as a whole: random file bytes, then random reads and writes through SettingsFile.
// A written value must read back as written (blanks, one pair of quotes and the 2047-character
// limit applied), and every line the write did not touch must survive byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>

#include "core/AtomicFile.h"
#include "core/IntText.h"
#include "core/SettingsFile.h"

namespace fs = std::filesystem;

namespace {

// Ends the run with what was expected, so a finding explains itself.
[[noreturn]] void Fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "fuzz_SettingsFile: %s\n%s\n", what, detail.c_str());
    std::abort();
}

std::string Shown(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        char buf[8];
        if (c >= 0x20 && c < 0x7F && c != '\\') out += static_cast<char>(c);
        else { std::snprintf(buf, sizeof buf, "\\x%02X", c); out += buf; }
    }
    return out + "\"";
}

// A folder of this process's own on a RAM disk where there is one, removed at exit. The path is
// never destroyed, so the exit handler can still use it.
const fs::path& Folder()
{
    static const fs::path& folder = *[] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "tavrin-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return new fs::path(pattern);
    }();
    static const bool removedAtExit = std::atexit([] {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }) == 0;
    (void)removedAtExit;
    return folder;
}

std::string FileBytes(const fs::path& file)
{
    return tavrin::atomic_file::ReadAll(file).value_or(std::string());
}

// Lines with their own line ends (CR, LF or CR LF), exactly as on disk.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t stop = text.find_first_of("\r\n", pos);
        if (stop == std::string::npos) stop = text.size();
        else stop += text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n' ? 2 : 1;
        lines.push_back(text.substr(pos, stop - pos));
        pos = stop;
    }
    return lines;
}

std::string LineEnd(const std::string& line)
{
    std::size_t n = 0;
    while (n < line.size() && n < 2 && (line[line.size() - 1 - n] == '\n' || line[line.size() - 1 - n] == '\r')) ++n;
    return line.substr(line.size() - n);
}

// The new text is the old one with one line's content rewritten (its line end kept), or with
// one or two lines added (the old last line gaining a CR LF first when it had no line end).
bool OnlyOneLineTouched(const std::string& before, const std::string& after)
{
    if (before == after) return true;
    auto a = Lines(before);
    auto b = Lines(after);
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    auto tailsMatch = [&](std::size_t from, std::size_t shift) {
        if (a.size() - from + shift != b.size() - from) return false;
        for (std::size_t j = from; j < a.size(); ++j) {
            if (a[j] != b[j + shift]) return false;
        }
        return true;
    };
    if (i < a.size() && i < b.size() && a.size() == b.size() && LineEnd(a[i]) == LineEnd(b[i]) &&
        tailsMatch(i + 1, 0)) {
        return true; // rewritten in place
    }
    if (i + 1 == a.size() && LineEnd(a[i]).empty() && b.size() > i && b[i] == a[i] + "\r\n") {
        return b.size() - a.size() <= 2; // last line completed, then lines added at the end
    }
    if (i + 1 == a.size() && i + 1 == b.size() && LineEnd(a[i]).empty() && LineEnd(b[i]).empty()) {
        return true; // the last line, without line end, rewritten
    }
    for (std::size_t shift = 1; shift <= 2; ++shift) {
        if (b.size() >= shift && tailsMatch(i, shift)) return true;
    }
    return false;
}

std::size_t Utf8Chars(const std::string& s)
{
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string Utf8Head(const std::string& s, std::size_t chars)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == chars) return s.substr(0, i);
    }
    return s;
}

// What a read gives for a written value: blanks around it dropped, then one pair of quotes,
// then at most 2047 characters.
std::string Expected(std::string v)
{
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.erase(0, 1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.pop_back();
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return Utf8Chars(v) > 2047 ? Utf8Head(v, 2047) : v;
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Section and key names as callers use them: no blanks at the ends, none of "=[];" or line ends.
std::string Name(FuzzedDataProvider& in)
{
    static const char* const known[] = {"set", "SET", "time", "Time", "oneover", "labelfontname", "showled",
                                        "a", "b c", "宋体", "k.1"};
    if (in.ConsumeBool()) return known[in.ConsumeIntegralInRange<std::size_t>(0, std::size(known) - 1)];
    static const char alphabet[] = "abcSETxyz019_.- #";
    std::string name;
    std::size_t len = in.ConsumeIntegralInRange<std::size_t>(1, 8);
    for (std::size_t i = 0; i < len; ++i) name += alphabet[in.ConsumeIntegralInRange<std::size_t>(0, sizeof alphabet - 2)];
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name.empty() ? "k" : name;
}

// Values as callers write them: UTF-8 text without line ends, quotes, blanks and ";#=[]" included.
std::string Value(FuzzedDataProvider& in)
{
    static const char* const pieces[] = {"a", "Z", "0", "9", "-", " ", "\t", "\"", "'", ";", "#", "=", "[", "]",
                                         "\\", "$", "宋", "体", "微", "软", "雅", "黑", "é", "€", "😀", "ü", "\x7F"};
    std::string value;
    std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 12);
    for (std::size_t i = 0; i < count; ++i) value += pieces[in.ConsumeIntegralInRange<std::size_t>(0, std::size(pieces) - 1)];
    if (in.ConsumeProbability<float>() < 0.05f) {
        std::string filler = pieces[in.ConsumeIntegralInRange<std::size_t>(0, std::size(pieces) - 1)];
        std::size_t repeat = in.ConsumeIntegralInRange<std::size_t>(2040, 2060);
        for (std::size_t i = 0; i < repeat; ++i) value += filler;
    }
    return value;
}

void CheckedWrite(tavrin::SettingsFile& file, FuzzedDataProvider& in)
{
    std::string section = Name(in), key = Name(in), value = Value(in);
    std::string probeSection = Name(in), probeKey = Name(in);
    const bool probeIsTarget = SameName(section, probeSection) && SameName(key, probeKey);
    std::string probeBefore = file.ReadText(probeSection, probeKey, "\x01");
    std::string before = FileBytes(file.Path());

    file.WriteText(section, key, value);

    std::string after = FileBytes(file.Path());
    const std::string call = "[" + section + "] " + key + "=" + Shown(value);
    if (!OnlyOneLineTouched(before, after)) Fail("a write touched other lines", call + "\nbefore " + Shown(before) + "\nafter  " + Shown(after));
    std::string read = file.ReadText(section, key, "\x01");
    if (read != Expected(value)) Fail("a written value reads back otherwise", call + "\nread " + Shown(read) + "\nfile " + Shown(after));
    if (!probeIsTarget && file.ReadText(probeSection, probeKey, "\x01") != probeBefore) Fail("a write changed another key", call + " probe [" + probeSection + "] " + probeKey);
}

void CheckedRead(const tavrin::SettingsFile& file, FuzzedDataProvider& in)
{
    std::string section = Name(in), key = Name(in);
    std::string text = file.ReadText(section, key, "");
    if (Utf8Chars(text) > 2047) std::abort();
    std::int32_t def = in.ConsumeIntegral<std::int32_t>();
    std::string number = text;
    if (number.size() > 2 && (number.starts_with("0x") || number.starts_with("0X"))) number.replace(0, 2, "$");
    if (file.ReadNumber(section, key, def) != tavrin::TryStrToInt(number).value_or(def)) std::abort();
}

void RefusedWrite(tavrin::SettingsFile& file, FuzzedDataProvider& in)
{
    std::string before = FileBytes(file.Path());
    if (!fs::exists(file.Path())) return;
    ::chmod(file.Path().c_str(), 0444);
    bool refused = false;
    try {
        file.WriteText(Name(in), Name(in), Value(in) + "!");
    } catch (const tavrin::WriteError& e) {
        refused = std::string(e.what()) == "Unable to write to " + file.Path().string();
    }
    ::chmod(file.Path().c_str(), 0644);
    if (!refused || FileBytes(file.Path()) != before) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const fs::path path = Folder() / "set.ini";
    for (const auto& entry : fs::directory_iterator(Folder())) fs::remove(entry.path());

    if (in.ConsumeBool()) {
        std::string bytes = in.ConsumeRandomLengthString(4096);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    tavrin::SettingsFile file(path);

    for (int step = 0; step < 16 && in.remaining_bytes() > 0; ++step) {
        switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0: CheckedRead(file, in); break;
        case 1:
        case 2: CheckedWrite(file, in); break;
        case 3: {
            std::string section = Name(in), key = Name(in);
            std::int32_t value = in.ConsumeIntegral<std::int32_t>();
            file.WriteNumber(section, key, value);
            if (file.ReadNumber(section, key, value ^ 1) != value) std::abort();
            break;
        }
        case 4: {
            std::string section = Name(in), key = Name(in);
            bool value = in.ConsumeBool();
            file.WriteFlag(section, key, value);
            if (file.ReadFlag(section, key, !value) != value) std::abort();
            break;
        }
        case 5: RefusedWrite(file, in); break;
        }
        // A finished write leaves no temporary file behind.
        for (const auto& entry : fs::directory_iterator(Folder())) {
            if (entry.path().filename() != "set.ini") std::abort();
        }
    }
    return 0;
}
