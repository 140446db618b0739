// Fuzzes set.ini as a whole: random file bytes (plain, after a UTF-8 mark, or as UTF-16 of either
// byte order), then random reads and writes through SettingsFile, one accessor or one batch of
// writes, also in a folder that takes no new file. A written value must read back as written
// (blanks, one pair of quotes and the 2047-byte limit applied), every line the write did not
// touch must survive unit for unit, and the file must stay in its one encoding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>
#include <fcntl.h>
#include <iconv.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/AtomicFile.h"
#include "core/IntText.h"
#include "core/SettingsFile.h"
#include "core/TextCodec.h"

namespace fs = std::filesystem;

namespace {

// Ends the run with what was expected, so a finding explains itself.
[[noreturn]] void fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "fuzz_SettingsFile: %s\n%s\n", what, detail.c_str());
    std::abort();
}

std::string shown(const std::string& s)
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
const fs::path& folder()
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

std::string fileBytes(const fs::path& file)
{
    return tavrin::atomic_file::readAll(file).value_or(std::string());
}

enum class Encoding { Plain, Utf8Bom, Utf16Le, Utf16Be };

Encoding encodingOf(const std::string& bytes)
{
    if (bytes.starts_with("\xFF\xFE")) return Encoding::Utf16Le;
    if (bytes.starts_with("\xFE\xFF")) return Encoding::Utf16Be;
    if (bytes.starts_with("\xEF\xBB\xBF")) return Encoding::Utf8Bom;
    return Encoding::Plain;
}

// A file's text as the settings file sees it: code units after a UTF-16 mark (and a last byte
// that makes no unit), or the bytes themselves.
struct FileText {
    Encoding encoding;
    std::u16string units;
    std::string bytes; // the bytes of a byte file, the odd last byte of a UTF-16 one
};

FileText textOf(const std::string& file)
{
    FileText text{encodingOf(file), {}, {}};
    if (text.encoding != Encoding::Utf16Le && text.encoding != Encoding::Utf16Be) {
        text.bytes = file;
        return text;
    }
    const bool le = text.encoding == Encoding::Utf16Le;
    std::size_t i = 2;
    for (; i + 1 < file.size(); i += 2) {
        auto first = static_cast<unsigned char>(file[i]), second = static_cast<unsigned char>(file[i + 1]);
        text.units += static_cast<char16_t>(le ? first | second << 8 : first << 8 | second);
    }
    text.bytes = file.substr(i);
    return text;
}

// The file's bytes in the given encoding. For UTF-16 each byte of `text` becomes a unit, except
// that 0xFF and the two bytes after it make one unit of any value (lone surrogates included).
std::string encoded(Encoding encoding, const std::string& text, bool oddByte)
{
    if (encoding == Encoding::Plain) return text;
    if (encoding == Encoding::Utf8Bom) return "\xEF\xBB\xBF" + text;
    const bool le = encoding == Encoding::Utf16Le;
    std::string out = le ? "\xFF\xFE" : "\xFE\xFF";
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t unit = byte(i);
        if (unit == 0xFF && i + 2 < text.size()) {
            unit = static_cast<char16_t>(byte(i + 1) << 8 | byte(i + 2));
            i += 2;
        }
        out += static_cast<char>(le ? unit & 0xFF : unit >> 8);
        out += static_cast<char>(le ? unit >> 8 : unit & 0xFF);
    }
    if (oddByte) out += 'x';
    return out;
}

// Lines with their own line ends (CR, LF or CR LF), exactly as on disk.
template <typename Text>
std::vector<Text> lines(const Text& text)
{
    std::vector<Text> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t stop = pos;
        while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n') ++stop;
        if (stop < text.size()) stop += text[stop] == '\r' && stop + 1 < text.size() && text[stop + 1] == '\n' ? 2 : 1;
        lines.push_back(text.substr(pos, stop - pos));
        pos = stop;
    }
    return lines;
}

template <typename Text>
Text lineEnd(const Text& line)
{
    std::size_t n = 0;
    while (n < line.size() && n < 2 && (line[line.size() - 1 - n] == '\n' || line[line.size() - 1 - n] == '\r')) ++n;
    return line.substr(line.size() - n);
}

template <typename Text>
bool isCrLf(const Text& end)
{
    return end.size() == 2 && end[0] == '\r' && end[1] == '\n';
}

// The new text is the old one with one line's content rewritten (its line end kept, or CR LF
// added to a last line that had none), or with one or two lines added (the old last line
// gaining a CR LF first when it had no line end).
template <typename Text>
bool onlyOneLineTouched(const Text& before, const Text& after)
{
    if (before == after) return true;
    auto a = lines(before);
    auto b = lines(after);
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    auto tailsMatch = [&](std::size_t from, std::size_t shift) {
        if (a.size() - from + shift != b.size() - from) return false;
        for (std::size_t j = from; j < a.size(); ++j) {
            if (a[j] != b[j + shift]) return false;
        }
        return true;
    };
    if (i < a.size() && i < b.size() && a.size() == b.size() && tailsMatch(i + 1, 0) &&
        (lineEnd(a[i]) == lineEnd(b[i]) || (i + 1 == a.size() && lineEnd(a[i]).empty() && isCrLf(lineEnd(b[i]))))) {
        return true; // rewritten in place
    }
    if (i + 1 == a.size() && lineEnd(a[i]).empty() && b.size() > i && b[i].size() == a[i].size() + 2 &&
        b[i].starts_with(a[i]) && isCrLf(lineEnd(b[i]))) {
        return b.size() - a.size() <= 2; // last line completed, then lines added at the end
    }
    for (std::size_t shift = 1; shift <= 2; ++shift) {
        if (b.size() >= shift && tailsMatch(i, shift)) return true;
    }
    return false;
}

bool sameShape(const std::string& before, const std::string& after, std::string& why)
{
    const FileText a = textOf(before), b = textOf(after);
    if (!before.empty() && a.encoding != b.encoding) return why = "the file changed its encoding", false;
    if (a.encoding == Encoding::Utf16Le || a.encoding == Encoding::Utf16Be) {
        if (a.bytes != b.bytes) return why = "the odd last byte was not kept", false;
        if (!onlyOneLineTouched(a.units, b.units)) return why = "a write touched other lines", false;
        return true;
    }
    if (!onlyOneLineTouched(a.bytes, b.bytes)) return why = "a write touched other lines", false;
    if (a.encoding == Encoding::Utf8Bom && tavrin::codec::isValidUtf8(a.bytes) && !tavrin::codec::isValidUtf8(b.bytes))
        return why = "a UTF-8 file took bytes that are not UTF-8", false;
    return true;
}

std::size_t utf8Chars(const std::string& s)
{
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::size_t utf8Length(unsigned char lead)
{
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The longest start of UTF-8 text whose GB18030 form takes at most 2047 bytes (a character
// GB18030 lacks is stored as its UTF-8 bytes).
std::string withinLimit(const std::string& v)
{
    static iconv_t toGb = iconv_open("GB18030", "UTF-8");
    std::size_t pos = 0, taken = 0;
    while (pos < v.size()) {
        std::size_t len = utf8Length(static_cast<unsigned char>(v[pos]));
        char buf[16];
        char* src = const_cast<char*>(v.data() + pos);
        std::size_t srcLeft = len, dstLeft = sizeof buf;
        char* dst = buf;
        iconv(toGb, nullptr, nullptr, nullptr, nullptr);
        bool converted = iconv(toGb, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1) && srcLeft == 0;
        taken += converted ? static_cast<std::size_t>(dst - buf) : len;
        if (taken > 2047) break;
        pos += len;
    }
    return v.substr(0, pos);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v';
}

// What a read gives for a written value: blanks around it dropped, then one pair of quotes,
// then at most 2047 bytes of its GB18030 form.
std::string expected(std::string v)
{
    while (!v.empty() && isBlank(v.front())) v.erase(0, 1);
    while (!v.empty() && isBlank(v.back())) v.pop_back();
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return withinLimit(v);
}

bool sameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Section and key names as callers use them: no blanks at the ends, none of "=[];" or line ends.
std::string name(FuzzedDataProvider& in)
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

// A name as a caller may pass it: with blanks around it now and then.
std::string padded(FuzzedDataProvider& in, const std::string& name)
{
    static const char* const pads[] = {"", "", "", " ", "\t", "\v", " \v\t"};
    auto pad = [&] { return std::string(pads[in.ConsumeIntegralInRange<std::size_t>(0, std::size(pads) - 1)]); };
    std::string before = pad();
    return before + name + pad();
}

// Values as callers write them: UTF-8 text without line ends, quotes, blanks and ";#=[]" included.
std::string value(FuzzedDataProvider& in)
{
    static const char* const pieces[] = {"a", "Z", "0", "9", "-", " ", "\t", "\v", "\"", "'", ";", "#", "=", "[", "]",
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

void checkedWrite(tavrin::SettingsFile& file, FuzzedDataProvider& in)
{
    std::string section = name(in), key = name(in), written = value(in);
    std::string probeSection = name(in), probeKey = name(in);
    const bool probeIsTarget = sameName(section, probeSection) && sameName(key, probeKey);
    std::string probeBefore = file.readText(padded(in, probeSection), padded(in, probeKey), "\x01");
    std::string before = fileBytes(file.path());

    file.writeText(padded(in, section), padded(in, key), written);

    std::string after = fileBytes(file.path());
    const std::string call = "[" + section + "] " + key + "=" + shown(written);
    std::string why;
    if (!sameShape(before, after, why)) fail(why.c_str(), call + "\nbefore " + shown(before) + "\nafter  " + shown(after));
    std::string read = file.readText(padded(in, section), padded(in, key), "\x01");
    if (read != expected(written)) fail("a written value reads back otherwise", call + "\nread " + shown(read) + "\nfile " + shown(after));
    if (!probeIsTarget && file.readText(probeSection, probeKey, "\x01") != probeBefore) fail("a write changed another key", call + " probe [" + probeSection + "] " + probeKey);
}

void checkedRead(const tavrin::SettingsFile& file, FuzzedDataProvider& in)
{
    std::string section = padded(in, name(in)), key = padded(in, name(in));
    std::string text = file.readText(section, key, "");
    if (utf8Chars(text) > 2047) fail("a read gave more than 2047 characters", shown(text));
    // A default comes back without its trailing blanks; a present value whatever the default.
    std::string first = file.readText(section, key, "\x01 \v"), second = file.readText(section, key, "\x02\t");
    const bool absent = first != second;
    if (absent ? first != "\x01" || second != "\x02" || !text.empty() : first != text)
        fail("a read's default came back otherwise", shown(first) + " " + shown(second) + " " + shown(text));
    std::int32_t def = in.ConsumeIntegral<std::int32_t>();
    std::string number = text;
    if (number.size() > 2 && (number.starts_with("0x") || number.starts_with("0X"))) number.replace(0, 2, "$");
    if (file.readNumber(section, key, def) != tavrin::tryStrToInt(number).value_or(def)) std::abort();
}

void refusedWrite(tavrin::SettingsFile& file, FuzzedDataProvider& in)
{
    std::string before = fileBytes(file.path());
    if (!fs::exists(file.path())) return;
    ::chmod(file.path().c_str(), 0444);
    bool refused = false;
    try {
        file.writeText(name(in), name(in), value(in) + "!");
    } catch (const tavrin::WriteError& e) {
        refused = std::string(e.what()) == "Unable to write to " + file.path().string();
    }
    ::chmod(file.path().c_str(), 0644);
    if (!refused || fileBytes(file.path()) != before) std::abort();
}

// Whether a folder without write permission refuses this process a new file (found out once,
// in LLVMFuzzerInitialize).
bool readOnlyFoldersBind = false;

// A write in a folder that takes no new file: an existing set.ini is rewritten in place and
// must pass every check of a write; with no set.ini the write is refused and creates nothing.
void writeInReadOnlyFolder(tavrin::SettingsFile& file, FuzzedDataProvider& in)
{
    if (!readOnlyFoldersBind) return;
    ::chmod(folder().c_str(), 0555);
    if (fs::exists(file.path())) {
        checkedWrite(file, in);
    } else {
        bool refused = false;
        try {
            file.writeText(name(in), name(in), value(in));
        } catch (const tavrin::WriteError& e) {
            refused = std::string(e.what()) == "Unable to write to " + file.path().string();
        }
        if (!refused || fs::exists(file.path())) fail("a write into a read-only folder without set.ini was not refused");
    }
    ::chmod(folder().c_str(), 0755);
}

} // namespace

// Root writes into any folder: it gives up overriding permission bits here, so that a read-only
// folder reaches the in-place rewrite. It still owns its files and folders, and writes its own.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (::geteuid() == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3]{};
        if (::syscall(SYS_capget, &header, caps) == 0) {
            caps[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
            ::syscall(SYS_capset, &header, caps);
        }
    }
    const fs::path probe = folder() / "probe";
    ::chmod(folder().c_str(), 0555);
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ::chmod(folder().c_str(), 0755);
    readOnlyFoldersBind = fd < 0;
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
    }
    if (!readOnlyFoldersBind) std::fprintf(stderr, "fuzz_SettingsFile: read-only folders do not bind here; in-place rewrites not fuzzed\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const fs::path path = folder() / "set.ini";
    for (const auto& entry : fs::directory_iterator(folder())) fs::remove(entry.path());

    if (in.ConsumeBool()) {
        const auto encoding = static_cast<Encoding>(in.ConsumeIntegralInRange(0, 3));
        const bool oddByte = in.ConsumeBool();
        std::string bytes = encoded(encoding, in.ConsumeRandomLengthString(4096), oddByte);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    tavrin::SettingsFile file(path);
    if (in.ConsumeBool()) file.batchWrites();

    for (int step = 0; step < 16 && in.remaining_bytes() > 0; ++step) {
        switch (in.ConsumeIntegralInRange(0, 6)) {
        case 0: checkedRead(file, in); break;
        case 1:
        case 2: checkedWrite(file, in); break;
        case 3: {
            std::string section = name(in), key = name(in);
            std::int32_t value = in.ConsumeIntegral<std::int32_t>();
            file.writeNumber(section, key, value);
            if (file.readNumber(section, key, value ^ 1) != value) std::abort();
            break;
        }
        case 4: {
            std::string section = name(in), key = name(in);
            bool value = in.ConsumeBool();
            file.writeFlag(section, key, value);
            if (file.readFlag(section, key, !value) != value) std::abort();
            break;
        }
        case 5: refusedWrite(file, in); break;
        case 6: writeInReadOnlyFolder(file, in); break;
        }
        // A finished write leaves no temporary file behind.
        for (const auto& entry : fs::directory_iterator(folder())) {
            if (entry.path().filename() != "set.ini") std::abort();
        }
    }
    return 0;
}
