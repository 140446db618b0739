// set.ini: the profile functions' read and write rules, its encoding, and writes that never lose the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/AtomicFile.h"
#include "core/ProgramDir.h"
#include "core/SettingsFile.h"
#include "support/TempDir.h"
#include "tools/Unprivileged.h"

using namespace tavrin;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// Exercises SettingsFile against real files in a temporary folder: a test puts raw bytes at
// set.ini, reads or writes through an accessor, then compares the returned UTF-8 text or the exact
// bytes left on disk. The folder's contents are compared too, so a temporary file left behind
// fails a test. Cases that depend on permissions run in a child process through unprivileged::run,
// because root would pass the mode checks; the callback's number comes back as the status, and the
// parent turns it into an expectation.
class SettingsFileTest : public ::testing::Test {
protected:
    TempDir dir;
    // Built from dir, so it has to stay declared after it: members are initialised in the order of
    // their declaration.
    fs::path file = dir / "set.ini";

    // Goes round SettingsFile, so the test alone decides the encoding, the byte-order mark and the
    // line ends that the accessor will meet.
    void put(const std::string& bytes) const { TempDir::writeBytes(file, bytes); }
    std::string bytes() const { return TempDir::readBytes(file); }
    // Makes a new accessor at each call, so no state of an earlier one carries over into the next
    // read or write. The batch tests keep a single accessor instead, since there the state between
    // writes is what is tested.
    SettingsFile settings() const { return SettingsFile(file); }

    // Sorted, because a directory is listed in no fixed order. Comparing the result with just
    // set.ini shows that a write left no temporary file and created nothing else.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs a write expected to be refused: the exact message, and the old bytes still there.
    template <typename Write>
    void expectRefused(const fs::path& target, Write write) const
    {
        std::error_code ec; // a link loop has no status
        // Only a regular file has bytes to compare. For a missing file, a folder named set.ini or
        // a link loop this is false, and the exception alone is checked. Links are followed, so a
        // link to a file counts as that file.
        const bool existed = fs::is_regular_file(target, ec);
        const std::string before = existed ? TempDir::readBytes(target) : "";
        try {
            write();
            // Records the failure and goes on to the byte comparison below. An exception of
            // another type is not caught here and fails the test by leaving it.
            ADD_FAILURE() << "write to " << target << " was not refused";
        } catch (const WriteError& e) {
            // The message carries the absolute path even for a relative target, so the working
            // directory must still be the one the write ran in.
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + fs::absolute(target).string());
        }
        if (existed) {
            EXPECT_EQ(TempDir::readBytes(target), before);
        }
    }
};

// Keeps the permission, set-id and sticky bits and drops the file type, so the result compares
// directly with an octal constant. Links are followed: for a linked set.ini this is the mode of
// the file it leads to. If stat fails, the zeroed struct gives 0.
mode_t mode(const fs::path& p)
{
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// Tells the two ways of saving apart: a temporary file renamed over set.ini brings a new inode,
// while rewriting in place keeps the old one. Like mode(), it follows links.
ino_t inode(const fs::path& p)
{
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_ino;
}

// The text as a UTF-16 file with its byte-order mark, as Notepad saves "Unicode" (little-endian)
// or "Unicode big endian".
std::string utf16(std::u16string_view text, bool bigEndian = false)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        // Splitting the unit by value, not by copying its memory, makes the order independent of
        // the machine's own. The character 5 is 0x0035: bytes 35 00 in little-endian, 00 35 in
        // big-endian.
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

} // namespace

// ---- Reading -------------------------------------------------------------------------------

TEST_F(SettingsFileTest, ReadsFollowTheProfileRules)
{
    // Blanks are trimmed from a value first, then one matching pair of quotes is dropped and what
    // was inside stays as it is: ' x ' keeps its blanks and ""x"" gives "x". CR, LF and CR LF each
    // end a line, so LF followed by CR gives an empty line, which is skipped. The row with a NUL
    // byte needs the s suffix, or the text would stop at that byte.
    struct Case {
        const char* name;
        std::string file;
        const char* section;
        const char* key;
        const char* expected;
        // Last and with a default, so most rows can leave it out. Getting <def> back means that
        // the key was not found, which differs from a key that is there with an empty value.
        const char* def = "<def>";
    } const cases[] = {
        {"plain", "[set]\r\ntime=5\r\n", "set", "time", "5"},
        {"names ignore case", "[SeT]\r\nTIME=5\r\n", "sEt", "tImE", "5"},
        {"last line needs no line end", "[set]\r\ntime=5", "set", "time", "5"},
        {"LF line ends", "[set]\ntime=5\n", "set", "time", "5"},
        {"CR line ends", "[set]\rtime=5\r", "set", "time", "5"},
        {"mixed line ends", "[a]\rx=1\n[set]\r\nb=2\n\rtime=5", "set", "time", "5"},
        {"blanks around everything", " \t[ set ] \t\r\n \t time \t=\t 5 \t\r\n", "set", "time", "5"},
        {"text after the bracket ignored", "[set] junk ]\r\ntime=5\r\n", "set", "time", "5"},
        {"header without closing bracket", "[set\r\ntime=5\r\n", "set", "time", "5"},
        {"value up to the line end", "[set]\r\ntime=a=b ; c # d\r\n", "set", "time", "a=b ; c # d"},
        {"key is text before the first =", "[set]\r\nti me = 5\r\n", "set", "ti me", "5"},
        {"double quotes dropped", "[set]\r\nname=\"Arial Black\"\r\n", "set", "name", "Arial Black"},
        {"single quotes dropped", "[set]\r\nname=' x '\r\n", "set", "name", " x "},
        {"blanks dropped before quotes", "[set]\r\nname=  \"x\"  \r\n", "set", "name", "x"},
        {"only one pair dropped", "[set]\r\nname=\"\"x\"\"\r\n", "set", "name", "\"x\""},
        {"mismatched quotes kept", "[set]\r\nname=\"x'\r\n", "set", "name", "\"x'"},
        {"a lone quote kept", "[set]\r\nname=\"\r\n", "set", "name", "\""},
        {"inner quote kept", "[set]\r\nname=a\"b\r\n", "set", "name", "a\"b"},
        {"key= is empty", "[set]\r\ntime=\r\n", "set", "time", ""},
        {"key=blanks is empty", "[set]\r\ntime=  \t \r\n", "set", "time", ""},
        {"key=\"\" is empty", "[set]\r\ntime=\"\"\r\n", "set", "time", ""},
        {"key='' is empty", "[set]\r\ntime=''\r\n", "set", "time", ""},
        {"UTF-8 byte-order mark skipped", "\xEF\xBB\xBF[set]\r\ntime=5\r\n", "set", "time", "5"},
        {"first key of a name wins", "[set]\r\ntime=1\r\nTIME=2\r\n", "set", "time", "1"},
        {"keys of other sections", "[set]\r\nx=1\r\n[other]\r\ntime=5\r\n", "set", "time", "<def>"},
        {"only the first section is searched", "[set]\r\nx=1\r\n[set]\r\ntime=5\r\n", "set", "time", "<def>"},
        {"lines before any header", "time=5\r\n[set]\r\n", "set", "time", "<def>"},
        {"comment line", "[set]\r\n;time=5\r\n", "set", "time", "<def>"},
        {"indented comment line", "[set]\r\n  ;time=5\r\n", "set", "time", "<def>"},
        {"# starts no comment", "[set]\r\n#time=5\r\n", "set", "#time", "5"},
        {"line without =", "[set]\r\ntime\r\n", "set", "time", "<def>"},
        {"section name matches whole", "[settings]\r\ntime=5\r\n", "set", "time", "<def>"},
        {"key name matches whole", "[set]\r\ntimes=5\r\n", "set", "time", "<def>"},
        {"missing section", "[other]\r\nx=1\r\n", "set", "time", "<def>"},
        {"empty file", "", "set", "time", "<def>"},
        {"NUL bytes are plain bytes", "[set]\r\nx\0y=1\r\ntime=5\r\n"s, "set", "time", "5"},
        {"names asked for with blanks", "[set]\r\ntime=5\r\n", " set ", "\ttime  ", "5"},
        {"names asked for with vertical tabs", "[set]\r\ntime=5\r\n", "\vset", "time\v", "5"},
        {"vertical tabs around names and values", "\v[\vset\v]\r\n\v time\v=\v 5\v\r\n", "set", "time", "5"},
        {"vertical tabs before quotes", "[set]\r\nname=\v\"x\"\v\r\n", "set", "name", "x"},
        {"a default loses its trailing blanks", "[set]\r\n", "set", "time", " d", " d \t\v "},
        {"a default without a file loses them too", "", "set", "time", "\td", "\td\t"},
        {"a default of blanks becomes empty", "", "set", "time", "", "  "},
        {"UTF-16 little-endian", utf16(u"[set]\r\ntime=5\r\n"), "set", "time", "5"},
        {"UTF-16 big-endian", utf16(u"[set]\r\ntime=5\r\n", true), "set", "time", "5"},
        {"UTF-16 Chinese value", utf16(u"[set]\r\nname=\"宋体\"\r\n"), "set", "name", "宋体"},
        {"UTF-16 Chinese names", utf16(u"[设置]\r\n字体=宋体"), "设置", "字体", "宋体"},
        {"UTF-16 half a character at the end", utf16(u"[set]\r\ntime=5") + "7", "set", "time", "5"},
        {"UTF-16 mark alone", utf16(u""), "set", "time", "<def>"},
        {"UTF-8 mark, UTF-8 names", "\xEF\xBB\xBF[设置]\r\n字体=宋体\r\n", "设置", "字体", "宋体"},
    };
    for (const auto& c : cases) {
        put(c.file);
        EXPECT_EQ(settings().readText(c.section, c.key, c.def), c.expected) << c.name;
    }
}

// A read has no side effect on the folder: with no set.ini each reader returns the default it was
// given, and neither the file nor a temporary one appears.
TEST_F(SettingsFileTest, AMissingFileGivesDefaultsAndIsNotCreated)
{
    EXPECT_EQ(settings().readText("set", "labelfontname", "宋体"), "宋体");
    EXPECT_EQ(settings().readNumber("set", "formwidth", 473), 473);
    EXPECT_TRUE(settings().readFlag("set", "showled", true));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(entries().empty());
}

TEST_F(SettingsFileTest, ReadNumberAndReadFlagFallBackOnTextsThatDoNotConvert)
{
    // 0x1D9 is 473, the same as the default, so in those rows the number cannot show whether the
    // text converted. The flag columns can: with a default of false, readFlag gives true only
    // after a conversion to something other than 0. Thus 2 and -7 are true, 0 is false under
    // either default, and "yes" leaves the default standing.
    struct Case {
        const char* value;
        std::int32_t number; // with default 473
        bool flagFromFalse;  // readFlag with default false
        bool flagFromTrue;   // readFlag with default true
    } const cases[] = {
        {"0x1D9", 473, true, true}, {"0X1d9", 473, true, true}, {"$1D9", 473, true, true},
        {"abc", 473, false, true},  {"", 473, false, true},     {"0x", 473, false, true},
        {"12", 12, true, true},     {"-7", -7, true, true},     {"0", 0, false, false},
        {"2", 2, true, true},       {"yes", 473, false, true},  {"1", 1, true, true},
        {"\"0x10\"", 16, true, true}, {"12abc", 473, false, true}, {"-0x10", -16, true, true},
    };
    for (const auto& c : cases) {
        put("[set]\r\nk=" + std::string(c.value) + "\r\n");
        EXPECT_EQ(settings().readNumber("set", "k", 473), c.number) << c.value;
        EXPECT_EQ(settings().readFlag("set", "k", false), c.flagFromFalse) << c.value;
        EXPECT_EQ(settings().readFlag("set", "k", true), c.flagFromTrue) << c.value;
    }
}

// A value comes back as the profile functions hand it to a program: at most 2047 bytes of its
// code page form (GB18030 here), cut before a character that does not fit. The limit is the same
// whether the file stores the value in GB18030, UTF-8 or UTF-16.
TEST_F(SettingsFileTest, AtMost2047BytesComeBackCutOnACharacterBoundary)
{
    // Repeats a whole encoded character, which the count-and-char constructor of std::string
    // cannot do for one of several bytes.
    auto repeat = [](std::string_view piece, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += piece;
        return out;
    };
    // The same for UTF-16 text, which utf16() then turns into bytes with a mark.
    auto repeat16 = [](std::u16string_view piece, int times) {
        std::u16string out;
        for (int i = 0; i < times; ++i) out += piece;
        return out;
    };
    const std::string gbSong = "\xCB\xCE";            // 宋 in GB18030
    const std::string gbFourByte = "\x95\x32\x82\x36"; // U+20000 in GB18030
    // The limit falls inside a character: 1023 two-byte characters take 2046 bytes, and one more
    // would end at 2048, so it is dropped whole. A single ASCII byte in front uses up the 2047th.
    // Of the four-byte characters 511 fit, at 2044 bytes. In a UTF-8 file each 宋 is stored in
    // three bytes but still counts as two, so 1023 of them come back there as well.
    struct Case {
        const char* name;
        std::string file;
        std::string expected; // UTF-8
    } const cases[] = {
        {"ASCII", "[set]\r\nv=" + std::string(3000, 'a'), std::string(2047, 'a')},
        {"exactly 2047 bytes", "[set]\r\nv=" + std::string(2047, 'b'), std::string(2047, 'b')},
        {"a million-character line", "[set]\r\nv=" + std::string(1'000'000, 'c'), std::string(2047, 'c')},
        {"1023 Chinese characters fit", "[set]\r\nv=" + repeat(gbSong, 1023), repeat("宋", 1023)},
        {"1030 Chinese characters give 1023", "[set]\r\nv=" + repeat(gbSong, 1030), repeat("宋", 1023)},
        {"one ASCII character fills the last byte", "[set]\r\nv=a" + repeat(gbSong, 1030), "a" + repeat("宋", 1023)},
        {"four-byte characters", "[set]\r\nv=" + repeat(gbFourByte, 600), repeat("\xF0\xA0\x80\x80", 511)},
        {"bytes that are no text count one each", "[set]\r\nv=\x80" + repeat(gbSong, 1030),
         "\xEF\xBF\xBD" + repeat("宋", 1023)},
        {"UTF-8 value measured in GB18030", "[set]\r\nv=" + repeat("宋", 1030), repeat("宋", 1023)},
        {"UTF-8 file measured in GB18030", "\xEF\xBB\xBF[set]\r\nv=" + repeat("宋", 1030), repeat("宋", 1023)},
        {"UTF-16 file measured in GB18030", utf16(u"[set]\r\nv=" + repeat16(u"宋", 1030)), repeat("宋", 1023)},
        {"UTF-16 ASCII", utf16(u"[set]\r\nv=" + std::u16string(3000, u'a')), std::string(2047, 'a')},
    };
    for (const auto& c : cases) {
        put(c.file);
        const std::string read = settings().readText("set", "v", "");
        // Compares inside EXPECT_TRUE so that a failure prints the two sizes and not thousands of
        // characters.
        EXPECT_TRUE(read == c.expected) << c.name << ": " << read.size() << " bytes read, " << c.expected.size() << " expected";
    }
}

// ---- Writing -------------------------------------------------------------------------------

TEST_F(SettingsFileTest, WritesChangeOnlyTheirOwnLine)
{
    // A new key goes below the last key line of the first matching section, or below the header if
    // the section has no keys, so comments and blank lines after that point stay under it. Added
    // lines end in CR LF whatever the file uses, and a preceding line without an end gets CR LF
    // first: "[set]\na=1" becomes "[set]\na=1\r\ntime=60\r\n". A rewritten line keeps the key's
    // stored spelling and its own line end, but loses its blanks and the whole old value,
    // including a "; x" behind it.
    struct Case {
        const char* name;
        std::optional<std::string> before; // nullopt: no file
        const char* key;
        const char* value;
        std::string after;
        // Placed last with a default, so only the rows about section names have to give it.
        const char* section = "set";
    } const cases[] = {
        {"new file", std::nullopt, "showled", "1", "[set]\r\nshowled=1\r\n"},
        {"empty file", "", "time", "60", "[set]\r\ntime=60\r\n"},
        {"new section after a last line without line end", "[other]\r\na=1", "time", "60",
         "[other]\r\na=1\r\n[set]\r\ntime=60\r\n"},
        {"new section after blank lines, none added", "[other]\na=1\n\n", "time", "60",
         "[other]\na=1\n\n[set]\r\ntime=60\r\n"},
        {"new section after a bare CR", "; c\r", "time", "60", "; c\r[set]\r\ntime=60\r\n"},
        {"new key after the last key line", "[set]\r\na=1\r\n;c\r\n\r\n[x]\r\ny=2\r\n", "time", "60",
         "[set]\r\na=1\r\ntime=60\r\n;c\r\n\r\n[x]\r\ny=2\r\n"},
        {"new key after unknown lines between keys", "[set]\r\na=1\r\njunk\r\nb=2\r\n  \r\n", "time", "60",
         "[set]\r\na=1\r\njunk\r\nb=2\r\ntime=60\r\n  \r\n"},
        {"new key in a section without keys", "[set]\r\n;c\r\n", "time", "60", "[set]\r\ntime=60\r\n;c\r\n"},
        {"new key after a header without line end", "[set]", "time", "60", "[set]\r\ntime=60\r\n"},
        {"new key after a key line without line end", "[set]\na=1", "time", "60", "[set]\na=1\r\ntime=60\r\n"},
        {"new key into the first of two sections", "[set]\r\na=1\r\n[SET]\r\ntime=1\r\n", "time", "60",
         "[set]\r\na=1\r\ntime=60\r\n[SET]\r\ntime=1\r\n"},
        {"new key after a byte-order mark", "\xEF\xBB\xBF[set]\r\na=1\r\n", "time", "60",
         "\xEF\xBB\xBF[set]\r\na=1\r\ntime=60\r\n"},
        {"key rewritten in place keeping its case", "[set]\r\nTime=5\r\nb=2\r\n", "time", "60",
         "[set]\r\nTime=60\r\nb=2\r\n"},
        {"key rewritten without its blanks", "[set]\r\n  time \t=  5 ; x \r\nb=2\r\n", "time", "60",
         "[set]\r\ntime=60\r\nb=2\r\n"},
        {"only the first of two keys rewritten", "[set]\r\ntime=5\r\ntime=6\r\n", "time", "60",
         "[set]\r\ntime=60\r\ntime=6\r\n"},
        {"odd line ends survive", "; top\n[set]\rtime=5\n\rb=2", "time", "60", "; top\n[set]\rtime=60\n\rb=2"},
        {"empty value", "[set]\r\ntime=5\r\n", "time", "", "[set]\r\ntime=\r\n"},
        {"values written as given", "[set]\r\n", "name", "\"a\" ;b=c", "[set]\r\nname=\"a\" ;b=c\r\n"},
        {"key in another section untouched", "[x]\r\ntime=1\r\n[set]\r\n", "time", "60",
         "[x]\r\ntime=1\r\n[set]\r\ntime=60\r\n"},
        {"names given with blanks find the entry", "[set]\r\ntime=5\r\n", "\ttime ", "60", "[set]\r\ntime=60\r\n",
         " set  "},
        {"names given with blanks are stored without", std::nullopt, " time\v", "60", "[set]\r\ntime=60\r\n", "\vset "},
        {"key between vertical tabs rewritten", "[set]\r\n\vtime\v=\v5\r\n", "time", "60", "[set]\r\ntime=60\r\n"},
        {"section between vertical tabs found", "\v[set]\v\r\na=1\r\n", "time", "60", "\v[set]\v\r\na=1\r\ntime=60\r\n"},
        {"key on a last line without line end gets CR LF", "[set]\r\ntime=5", "time", "60", "[set]\r\ntime=60\r\n"},
        {"key on a last line after LF ends gets CR LF", "[set]\na=1\ntime=5", "time", "60", "[set]\na=1\ntime=60\r\n"},
        {"UTF-16 key rewritten in UTF-16", utf16(u"[set]\r\ntime=5\r\nb=2\r\n"), "time", "60",
         utf16(u"[set]\r\ntime=60\r\nb=2\r\n")},
        {"UTF-16 key added in UTF-16", utf16(u"[set]\r\na=1"), "labelfontname", "宋体",
         utf16(u"[set]\r\na=1\r\nlabelfontname=宋体\r\n")},
        {"UTF-16 section added in UTF-16", utf16(u"[other]\na=\"微\"\n"), "time", "60",
         utf16(u"[other]\na=\"微\"\n[set]\r\ntime=60\r\n")},
        {"UTF-16 mark alone", utf16(u""), "time", "60", utf16(u"[set]\r\ntime=60\r\n")},
        {"UTF-16 big-endian stays big-endian", utf16(u"[set]\r\ntime=5\r\n", true), "time", "60",
         utf16(u"[set]\r\ntime=60\r\n", true)},
        {"UTF-16 half a character kept at the end", utf16(u"[set]\r\ntime=5\r\n") + "7", "time", "60",
         utf16(u"[set]\r\ntime=60\r\n") + "7"},
        {"UTF-8 file takes UTF-8 values", "\xEF\xBB\xBF[set]\r\na=1\r\n", "labelfontname", "宋体",
         "\xEF\xBB\xBF[set]\r\na=1\r\nlabelfontname=宋体\r\n"},
        {"UTF-8 file takes UTF-8 names", "\xEF\xBB\xBF[设置]\r\n字体=黑体\r\n", "字体", "宋体",
         "\xEF\xBB\xBF[设置]\r\n字体=宋体\r\n", "设置"},
    };
    for (const auto& c : cases) {
        // Clears the previous row's file, so a row without a before text really starts with no
        // set.ini.
        fs::remove(file);
        if (c.before) put(*c.before);
        SettingsFile s = settings();
        s.writeText(c.section, c.key, c.value);
        EXPECT_EQ(bytes(), c.after) << c.name;
        // Checked after every row, since a write that goes through a temporary file must not leave
        // that file behind.
        EXPECT_EQ(entries(), std::vector<std::string>{"set.ini"}) << c.name;
    }
}

TEST_F(SettingsFileTest, NumbersAndFlagsAreWrittenAsDecimalText)
{
    // One accessor makes all four writes, and each builds on what the last one left. The second
    // showled write finds its key and rewrites it, which is why that line stays first and appears
    // once.
    SettingsFile s = settings();
    s.writeFlag("set", "showled", true);
    s.writeNumber("set", "formwidth", 473);
    // Written as a subtraction because -2147483648 is a minus sign applied to 2147483648, a number
    // that does not fit in an int.
    s.writeNumber("set", "oneover", -2147483647 - 1);
    s.writeFlag("set", "showled", false);
    EXPECT_EQ(bytes(), "[set]\r\nshowled=0\r\nformwidth=473\r\noneover=-2147483648\r\n");
    EXPECT_EQ(s.readNumber("set", "oneover", 0), -2147483647 - 1);
}

// ---- Batches --------------------------------------------------------------------------------

namespace {

// The close's seven writes, in its order.
const std::pair<const char*, const char*> kCloseWrites[] = {
    {"formwidth", "500"},          {"formheight", "200"},           {"labelfontsize", "40"},
    {"labelfontname", "黑体"},     {"labelfontcolor", "$00123456"}, {"labelfontonecolor", "clred"},
    {"backcolor", "clNavy"},
};

} // namespace

// A batch leaves the file after each write as that write alone would have left it: whatever the
// encoding, with keys to rewrite, to add or already as written, through a temporary file and
// rewritten in place (a folder that takes no new file).
TEST_F(SettingsFileTest, ABatchLeavesAfterEachWriteWhatThatWriteAloneWould)
{
    // The rows differ in what a batch has to carry from one write to the next: the encoding, an
    // odd last byte, and keys that already have their value, where a write changes nothing.
    struct Case {
        const char* name;
        std::optional<std::string> before; // nullopt: no file
    } const cases[] = {
        {"no file", std::nullopt},
        {"code page, keys to rewrite and to add", "; top\r\n[set]\r\nformwidth=473\r\nlabelfontname=\xCB\xCE\xCC\xE5\r\n[x]\r\na=1"},
        {"code page, some keys already as written", "[set]\r\nformheight=200\r\nlabelfontcolor=$00123456\r\n"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[set]\r\nlabelfontname=宋体\r\n"},
        {"UTF-16", utf16(u"[set]\r\nformwidth=473\r\nlabelfontname=宋体\r\n")},
        {"UTF-16 big-endian, half a character at the end", utf16(u"[set]\r\nbackcolor=clBlack", true) + "7"},
    };
    const bool root = ::geteuid() == 0;
    // The first pass has a folder of mode 0755, which takes a temporary file; the second has 0555,
    // where only set.ini itself can be written.
    for (const bool inPlace : {false, true}) {
        for (const auto& c : cases) {
            if (inPlace && !c.before) continue; // a folder that takes no new file takes no first set.ini
            const std::string name = std::string(c.name) + (inPlace ? ", in place" : "");
            // What each write leaves when every write has an accessor of its own.
            fs::remove(file);
            if (c.before) put(*c.before);
            std::vector<std::string> expected;
            // Builds the reference: expected[i] holds the file's bytes after write i + 1, each
            // made by an accessor of its own and without a batch.
            for (const auto& [key, value] : kCloseWrites) {
                settings().writeText("set", key, value);
                expected.push_back(bytes());
            }

            fs::remove(file);
            if (c.before) put(*c.before);
            // Root hands the folder, and below it the file, to the user that the child runs as.
            // That user then owns both, and the folder's mode decides whether a new file may be
            // made there. Without root they already belong to the user.
            if (root) {
                ASSERT_EQ(::chown(dir.path().c_str(), unprivileged::uid(), unprivileged::gid()), 0);
            }
            if (root && c.before) {
                ASSERT_EQ(::chown(file.c_str(), unprivileged::uid(), unprivileged::gid()), 0);
            }
            ::chmod(dir.path().c_str(), inPlace ? 0555 : 0755);
            // The 0 for a missing file is never compared: the in-place pass skips such rows, and
            // the inode is only looked at in that pass.
            const ino_t inodeBefore = c.before ? inode(file) : 0;
            // The number of the first write that left something else, or 0.
            const int status = unprivileged::run([&] {
                SettingsFile s(file);
                // The batch begins before the first write. This call and the single accessor are
                // the only differences from the reference run above.
                s.batchWrites();
                for (std::size_t i = 0; i < std::size(kCloseWrites); ++i) {
                    s.writeText("set", kCloseWrites[i].first, kCloseWrites[i].second);
                    // Compared after each write and not just at the end, so a batch that held its
                    // changes back would fail at once. Adding 1 leaves 0 free for success: a
                    // difference after formheight, the second write, returns 2.
                    if (TempDir::readBytes(file) != expected[i]) return int(i) + 1;
                }
                return 0;
            });
            ::chmod(dir.path().c_str(), 0755);
            EXPECT_EQ(status, 0) << name << ": the write of that number left other bytes";
            EXPECT_EQ(bytes(), expected.back()) << name;
            if (inPlace) {
                // Bytes alone would not show how the file was saved. The unchanged inode shows
                // that the batch wrote into the existing file.
                EXPECT_EQ(inode(file), inodeBefore) << name << ": not rewritten in place";
            }
            EXPECT_EQ(entries(), std::vector<std::string>{"set.ini"}) << name;
        }
    }
}

// Between two writes of a batch another program changes set.ini: the next write starts from
// what that program left, not from what the batch wrote last. A write that fails in the
// middle keeps the writes before it, and the batch goes on from the file as it is.
TEST_F(SettingsFileTest, ABatchStartsAgainFromAFileChangedBetweenItsWrites)
{
    // Sets the access and modification times to a whole second, so the rows do not depend on how
    // fast the test runs. The lambda returns nothing, which ASSERT_EQ needs, and a failed
    // assertion leaves only the lambda.
    const auto setMtime = [&](const fs::path& p, std::int64_t seconds) {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
    };
    struct Case {
        const char* name;
        // A function and not ready-made bytes, because the change has to come after the batch's
        // first write and may build on what that write left.
        std::function<void()> change; // run after the batch's first write
        std::string after;            // after the batch's second write
    } const cases[] = {
        {"replaced by another file",
         [&] {
             TempDir::writeBytes(dir / "other.ini", "[set]\r\nother=1\r\n");
             // The rename puts a different file under the same name. It has no formwidth, and the
             // expected text shows that the batch does not bring its earlier write back.
             fs::rename(dir / "other.ini", file);
         },
         "[set]\r\nother=1\r\nformheight=200\r\n"},
        {"rewritten in place, longer", [&] { put(bytes() + "[x]\r\nb=2\r\n"); },
         "[set]\r\na=1\r\nformwidth=500\r\nformheight=200\r\n[x]\r\nb=2\r\n"},
        {"rewritten in place, the same size, later",
         [&] {
             std::string changed = bytes();
             // Swaps one digit for another, so the size stays the same and cannot give the change
             // away.
             changed.replace(changed.find("a=1"), 3, "a=9");
             put(changed);
             // Moves the time far from that of the batch's own write, since two writes in quick
             // succession could carry the same time stamp.
             setMtime(file, 2'000'000'000);
         },
         "[set]\r\na=9\r\nformwidth=500\r\nformheight=200\r\n"},
        {"removed", [&] { fs::remove(file); }, "[set]\r\nformheight=200\r\n"},
        {"made a link to another file",
         [&] {
             TempDir::writeBytes(dir / "linked.ini", "[set]\r\nlinked=1\r\n");
             // A link cannot be created under a name that is taken, so the file has to go first.
             fs::remove(file);
             fs::create_symlink("linked.ini", file);
         },
         "[set]\r\nlinked=1\r\nformheight=200\r\n"},
    };
    for (const auto& c : cases) {
        // Clears what the previous row made. Removing a name that is not there is no error, and
        // removing set.ini when it is a link takes the link and not its target.
        for (const auto& leftover : {"other.ini", "linked.ini", "set.ini"}) fs::remove(dir / leftover);
        put("[set]\r\na=1\r\n");
        setMtime(file, 1'000'000'000);
        SettingsFile s(file);
        s.batchWrites();
        s.writeNumber("set", "formwidth", 500);
        c.change();
        // Made by the same accessor after the change. When the file was removed, this write starts
        // from nothing and leaves formheight alone, without a=1 or the formwidth saved before.
        s.writeNumber("set", "formheight", 200);
        EXPECT_EQ(bytes(), c.after) << c.name;
    }

    // A write refused in the middle of a batch keeps the earlier ones; once the file can be
    // written again the batch goes on from it.
    for (const auto& leftover : {"other.ini", "linked.ini", "set.ini"}) fs::remove(dir / leftover);
    put("[set]\r\na=1\r\n");
    SettingsFile s(file);
    s.batchWrites();
    s.writeNumber("set", "formwidth", 500);
    // Takes away write permission between two writes of the batch; the folder itself is left as it
    // was.
    fs::permissions(file, fs::perms::owner_read);
    expectRefused(file, [&] { s.writeNumber("set", "formheight", 200); });
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    put(bytes() + "b=2\r\n");
    s.writeNumber("set", "labelfontsize", 40);
    // formheight is missing because a refused value is not kept for a later write. The line b=2
    // came from outside the batch, and labelfontsize goes below it as the section's last key line.
    EXPECT_EQ(bytes(), "[set]\r\na=1\r\nformwidth=500\r\nb=2\r\nlabelfontsize=40\r\n");
}

// ---- Encoding ------------------------------------------------------------------------------

TEST_F(SettingsFileTest, WritesGb18030AndReadsGb18030OrUtf8)
{
    SettingsFile s = settings();
    // With no file yet there is no encoding to follow, so the new set.ini is written in GB18030:
    // CB CE for 宋 and CC E5 for 体.
    s.writeText("set", "labelfontname", "宋体");
    EXPECT_EQ(bytes(), "[set]\r\nlabelfontname=\xCB\xCE\xCC\xE5\r\n");
    EXPECT_EQ(s.readText("set", "labelfontname", ""), "宋体");

    // Bytes that form no character come back as one U+FFFD each, so 80 FF followed by a gives two
    // of them and the a. The literal is split in front of that a because a hex escape would
    // otherwise take it as a further digit.
    struct Case {
        const char* name;
        std::string stored;
        std::string read;
    } const cases[] = {
        {"GBK", "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA", "微软雅黑"},
        {"UTF-8 typed by hand", "微软雅黑", "微软雅黑"},
        {"GB18030 four-byte", "\x95\x32\x82\x36", "\xF0\xA0\x80\x80"}, // U+20000
        {"bytes that are no text", "\x80\xFF" "a", "\xEF\xBF\xBD\xEF\xBF\xBD" "a"},
        {"a character cut off at the end", "a\xCB", "a\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        put("[set]\r\nv=" + c.stored + "\r\n");
        EXPECT_EQ(s.readText("set", "v", ""), c.read) << c.name;
    }

    // Characters outside GBK still round-trip, so any font name can be stored.
    for (const char* text : {"\xF0\xA0\x80\x80", "Noto Sans CJK SC", "ꯍ한글", "€"}) {
        // The file still holds the cut-off byte of the last row above, so it is not valid UTF-8
        // and these values are stored in GB18030, whose four-byte forms hold characters that GBK
        // lacks.
        s.writeText("set", "w", text);
        EXPECT_EQ(s.readText("set", "w", ""), text);
    }
}

// A file without a byte-order mark is written in the encoding it was read in: UTF-8 when it is
// valid UTF-8 with text beyond ASCII in it (as Linux editors save it), so that it still opens in
// such an editor; GB18030, as the Windows program writes, when it is plain ASCII or not UTF-8.
TEST_F(SettingsFileTest, AFileWithoutAMarkIsWrittenInTheEncodingItWasReadIn)
{
    // The whole file is judged, not the line being written: Chinese text in a comment is enough
    // for UTF-8, and a single FF byte elsewhere is enough against it. In that last row only the
    // rewritten line changes encoding, and the line with FF keeps its byte.
    struct Case {
        const char* name;
        std::string before;
        const char* value; // of labelfontname
        std::string after;
    } const cases[] = {
        {"UTF-8, its own value written again", "[set]\r\nlabelfontname=黑体\r\n", "黑体", "[set]\r\nlabelfontname=黑体\r\n"},
        {"UTF-8, a new value", "[set]\r\nlabelfontname=黑体\r\n", "宋体", "[set]\r\nlabelfontname=宋体\r\n"},
        {"UTF-8 in a comment only", "; 计时器\r\n[set]\r\n", "宋体", "; 计时器\r\n[set]\r\nlabelfontname=宋体\r\n"},
        {"plain ASCII", "[set]\r\ntime=5\r\n", "宋体", "[set]\r\ntime=5\r\nlabelfontname=\xCB\xCE\xCC\xE5\r\n"},
        {"GB18030", "[set]\r\nlabelfontname=\xBA\xDA\xCC\xE5\r\n", "宋体", "[set]\r\nlabelfontname=\xCB\xCE\xCC\xE5\r\n"},
        {"UTF-8 but for one byte", "[set]\r\nlabelfontname=黑体\r\nx=\xFF\r\n", "宋体",
         "[set]\r\nlabelfontname=\xCB\xCE\xCC\xE5\r\nx=\xFF\r\n"},
    };
    for (const auto& c : cases) {
        put(c.before);
        settings().writeText("set", "labelfontname", c.value);
        EXPECT_EQ(bytes(), c.after) << c.name;
        // A new accessor works out the encoding again from the bytes just written, so the value
        // must survive a full round trip in either encoding.
        EXPECT_EQ(settings().readText("set", "labelfontname", ""), c.value) << c.name;
    }
}

// ---- Refusals and crashes ------------------------------------------------------------------

TEST_F(SettingsFileTest, AReadOnlyFileIsRefusedAndKept)
{
    put("[set]\r\ntime=5\r\n");
    // The folder still takes new files, so a rename over set.ini would succeed. The refusal has to
    // come from the file's own mode.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    expectRefused(file, [&] { settings().writeText("set", "time", "60"); });
    EXPECT_EQ(entries(), std::vector<std::string>{"set.ini"});
}

// Who may write where decides how a write is saved: through a temporary file renamed over
// set.ini where the folder allows it, rewritten in place where only the file itself is
// writable (a system-wide installation whose set.ini was given to the user), or not at all.
TEST_F(SettingsFileTest, TheFolderAndTheFileDecideHowAWriteIsSaved)
{
    // Replaced means a new inode under the name, RewrittenInPlace the same inode with new bytes,
    // and Refused a WriteError with the old bytes kept.
    enum class Outcome { Replaced, RewrittenInPlace, Refused };
    enum Owner : bool { User, Root };
    // In a sticky folder such as 01777 the user may create files but may not rename over one that
    // belongs to somebody else. That row therefore ends in a rewrite in place, although a
    // temporary file could be made there.
    struct Case {
        const char* name;
        mode_t folderMode;
        Owner folderOwner;
        std::optional<mode_t> fileMode; // nullopt: no set.ini yet
        Owner fileOwner;
        Outcome outcome;
        bool throughLink = false; // set.ini a symlink to the file "real.ini" beside it
    } const cases[] = {
        {"writable folder", 0755, User, 0644, User, Outcome::Replaced},
        {"read-only folder, writable file", 0555, User, 0644, User, Outcome::RewrittenInPlace},
        {"read-only folder, link to a writable file", 0555, User, 0644, User, Outcome::RewrittenInPlace, true},
        {"read-only folder, file writable by all", 0555, User, 0666, Root, Outcome::RewrittenInPlace},
        {"shared folder, another user's file writable by all", 01777, Root, 0666, Root, Outcome::RewrittenInPlace},
        {"read-only folder, read-only file", 0555, User, 0444, User, Outcome::Refused},
        {"read-only folder, another user's file", 0555, User, 0644, Root, Outcome::Refused},
        {"read-only folder, no file", 0555, User, std::nullopt, User, Outcome::Refused},
    };
    const bool root = ::geteuid() == 0;
    // The row folders lie inside dir, and a user other than its owner needs the execute permission
    // on it to reach them.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    int row = 0;
    for (const auto& c : cases) {
        if (!root && (c.folderOwner == Root || c.fileOwner == Root)) continue; // needs a second user
        const fs::path folder = dir / ("row" + std::to_string(row++));
        const fs::path ini = folder / "set.ini";
        fs::create_directory(folder);
        // With root, gives the path to the row's owner before setting the mode. Without root there
        // is no second user, the rows that need one were skipped above, and only the mode is set.
        auto own = [&](const fs::path& p, Owner owner, mode_t mode) {
            const uid_t uid = owner == Root ? 0 : unprivileged::uid();
            const gid_t gid = owner == Root ? 0 : unprivileged::gid();
            if (root) {
                ASSERT_EQ(::chown(p.c_str(), uid, gid), 0);
            }
            ASSERT_EQ(::chmod(p.c_str(), mode), 0);
        };
        ino_t inodeBefore = 0;
        if (c.fileMode) {
            const fs::path real = c.throughLink ? folder / "real.ini" : ini;
            TempDir::writeBytes(real, "[set]\r\ntime=5\r\n");
            own(real, c.fileOwner, *c.fileMode);
            if (c.throughLink) fs::create_symlink("real.ini", ini);
            // Taken through the link where there is one, so it is the inode of real.ini, the file
            // that must be rewritten.
            inodeBefore = inode(ini);
        }
        // Comes last, because a folder of mode 0555 would no longer let an ordinary user create
        // the file or the link in it.
        own(folder, c.folderOwner, c.folderMode);

        // The callback runs in a child, where a recorded test failure would not reach this
        // process, so each outcome becomes a number: 0 saved, 1 refused with the exact message, 3
        // refused with another message, 4 a different exception.
        const int status = unprivileged::run([&] {
            try {
                SettingsFile(ini).writeText("set", "time", "60");
                return 0;
            } catch (const WriteError& e) {
                return std::string(e.what()) == "Unable to write to " + ini.string() ? 1 : 3;
            } catch (...) {
                return 4;
            }
        });
        ::chmod(folder.c_str(), 0755);

        std::vector<std::string> entries;
        for (const auto& e : fs::directory_iterator(folder)) entries.push_back(e.path().filename().string());
        std::sort(entries.begin(), entries.end());
        // Filled in alphabetical order, real.ini before set.ini, to match the sorted listing. A
        // row that had no file expects an empty folder, so a refused write must not leave even an
        // empty set.ini.
        std::vector<std::string> kept;
        if (c.throughLink) kept.push_back("real.ini");
        if (c.fileMode) kept.push_back("set.ini");
        EXPECT_EQ(entries, kept) << c.name;
        // Looks at the name itself: a rename over the link would have turned set.ini into a
        // regular file.
        EXPECT_EQ(fs::is_symlink(ini), c.throughLink) << c.name;
        switch (c.outcome) {
        case Outcome::Refused:
            EXPECT_EQ(status, 1) << c.name << " (0: saved, 3: another message)";
            if (c.fileMode) {
                EXPECT_EQ(TempDir::readBytes(ini), "[set]\r\ntime=5\r\n") << c.name;
            }
            break;
        case Outcome::Replaced:
        case Outcome::RewrittenInPlace:
            EXPECT_EQ(status, 0) << c.name << " (1: refused)";
            EXPECT_EQ(TempDir::readBytes(ini), "[set]\r\ntime=60\r\n") << c.name;
            // The mode has to survive both ways of saving. A replacement is a new file, so it must
            // be given the old one's mode.
            EXPECT_EQ(mode(ini), *c.fileMode) << c.name;
            // One comparison serves both outcomes: the inodes must be equal exactly when a rewrite
            // in place is expected. A temporary file exists beside the old one until the rename,
            // so it cannot have been given the same number.
            EXPECT_EQ(inode(ini) == inodeBefore, c.outcome == Outcome::RewrittenInPlace) << c.name << ": the same file or a new one";
            break;
        }
    }
}

TEST_F(SettingsFileTest, FolderThatCannotHoldTheFileIsRefused)
{
    TempDir::writeBytes(dir / "plainfile", "x");
    fs::create_directory(dir / "set.ini");
    // Three ways a path can fail to hold a file: its parent is a plain file, its parent does not
    // exist, and the target itself is a folder.
    for (const fs::path& target : {dir / "plainfile" / "set.ini", dir / "missing" / "set.ini", file}) {
        expectRefused(target, [&] { SettingsFile(target).writeText("set", "time", "60"); });
        // Reading is more lenient than writing: the same paths give the default and throw nothing.
        EXPECT_EQ(SettingsFile(target).readText("set", "time", "<def>"), "<def>") << target;
    }
    EXPECT_TRUE(fs::is_directory(file));
    // There is no entry named missing, so the refused write did not create the folder it lacked.
    EXPECT_EQ(entries(), (std::vector<std::string>{"plainfile", "set.ini"}));
}

TEST_F(SettingsFileTest, TheMessageNamesTheFullPath)
{
    TempDir::writeBytes(dir / "plainfile", "x");
    const fs::path old = fs::current_path();
    fs::current_path(dir.path());
    try {
        // A relative path on purpose, with a plain file where the folder should be, so that the
        // write is refused and the message has to be completed.
        SettingsFile("plainfile/set.ini").writeText("set", "time", "1");
        ADD_FAILURE() << "not refused";
    } catch (const WriteError& e) {
        // Built from current_path() and not from dir, because the system may report the working
        // folder with its links resolved. It has to be evaluated before the old folder is restored
        // below.
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + (fs::current_path() / "plainfile/set.ini").string());
    }
    fs::current_path(old);
}

// A child process writes and dies at one moment of the write, as a crash would end it. Through a
// temporary file the old or the new file is left whole. Rewritten in place (a read-only folder),
// the lines before the changed key are kept and the file is the new text's beginning followed by
// whatever of the old text lies beyond it; the next write mends it.
TEST_F(SettingsFileTest, ACrashAtAnyMomentLeavesTheOldOrTheNewFileOrAHalfWrittenTail)
{
    const std::string oldBytes = "[set]\r\n; kept\r\ntime=5\r\nnext=x\r\n";
    // A value of 100,000 digits makes the new text 100,030 bytes long against 31 for the old, so a
    // write that stops halfway cannot be taken for either of them.
    const std::string newBytes = "[set]\r\n; kept\r\ntime=" + std::string(100'000, '7') + "\r\nnext=x\r\n";
    // Offset 20, the place of the old value's only digit. Both texts are the same up to here, so a
    // rewrite in place may not lose anything before it.
    const std::size_t unchanged = oldBytes.find("5");
    enum class Left { Old, New, HalfWrittenTail };
    // Rows with a read-only folder have no stage for a temporary file or a rename, as neither
    // takes place there. A flushed rewrite in place is already the whole new file.
    struct Case {
        atomic_file::Stage stage;
        bool readOnlyFolder;
        Left left;
    } const cases[] = {
        {atomic_file::Stage::TempCreated, false, Left::Old},
        {atomic_file::Stage::HalfWritten, false, Left::Old},
        {atomic_file::Stage::Flushed, false, Left::Old},
        {atomic_file::Stage::Renamed, false, Left::New},
        {atomic_file::Stage::HalfWritten, true, Left::HalfWrittenTail},
        {atomic_file::Stage::Flushed, true, Left::New},
    };
    // Static, so that the hook below can read it without capturing anything. It is set before the
    // child starts, and the child sees that value.
    static atomic_file::Stage crashAt;
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir.path().c_str(), unprivileged::uid(), unprivileged::gid()), 0);
    }
    for (const auto& c : cases) {
        const std::string row = std::to_string(static_cast<int>(c.stage)) + (c.readOnlyFolder ? " in place" : "");
        ::chmod(dir.path().c_str(), 0755);
        put(oldBytes);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(file.c_str(), unprivileged::uid(), unprivileged::gid()), 0);
        }
        ::chmod(dir.path().c_str(), c.readOnlyFolder ? 0555 : 0755);
        crashAt = c.stage;
        const int crashed = unprivileged::run([&] {
            // Installed inside the child, so the hook never acts on writes made by the test
            // process itself.
            atomic_file::StageHook = [](atomic_file::Stage s) {
                // Ends the process on the spot, with no destructors and no clean-up, as a crash
                // would. Its status 0 stands for the crash having happened, which is why a write
                // that returns or throws reports 3 or 2.
                if (s == crashAt) ::_exit(0);
            };
            try {
                settings().writeText("set", "time", std::string(100'000, '7'));
            } catch (...) {
                return 2;
            }
            return 3; // the crash point was never reached
        });
        ASSERT_EQ(crashed, 0) << row;
        const std::string left = bytes();
        switch (c.left) {
        case Left::Old: EXPECT_EQ(left, oldBytes) << row; break;
        case Left::New: EXPECT_EQ(left, newBytes) << row; break;
        case Left::HalfWrittenTail:
            // The file must reach past the unchanged part, fall short of the full text and match
            // its beginning. No old bytes follow the break, because half of the new text already
            // covers the 31 old ones.
            EXPECT_TRUE(left.size() > unchanged && left.size() < newBytes.size() && newBytes.starts_with(left))
                << row << ": " << left.size() << " bytes";
            break;
        }

        // The next write after the crash works and leaves the file whole.
        const int next = unprivileged::run([&] {
            try {
                settings().writeText("set", "time", "9");
                // A half-written file has lost its next line, so this puts it back. In the other
                // rows it repeats the value that is already there, and every row can expect the
                // same final text.
                settings().writeText("set", "next", "x");
                return 0;
            } catch (...) {
                return 2;
            }
        });
        ::chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(next, 0) << row;
        EXPECT_EQ(bytes(), "[set]\r\n; kept\r\ntime=9\r\nnext=x\r\n") << row;
        // A temporary file that the crash left behind must be gone once the next writes are done.
        EXPECT_EQ(entries(), std::vector<std::string>{"set.ini"}) << row;
    }
}

TEST_F(SettingsFileTest, AWriteKeepsPermissionsAndSymlinks)
{
    put("[set]\r\ntime=5\r\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    settings().writeText("set", "time", "60");
    // The file was replaced by a new one, which must take over the 0640 of the old one and not the
    // default mode.
    EXPECT_EQ(mode(file), 0640u);

    // A new file gets the usual permissions under the user's umask.
    fs::remove(file);
    // The mask takes write from the group and everything from others: 0666 becomes 0640. It
    // applies to the whole process, so it is put back straight after the write.
    mode_t old = ::umask(027);
    settings().writeText("set", "time", "60");
    ::umask(old);
    EXPECT_EQ(mode(file), 0640u);

    // A set.ini that links elsewhere stays a link; the file it names is replaced.
    fs::create_directory(dir / "real");
    TempDir::writeBytes(dir / "real" / "target.ini", "[set]\r\ntime=5\r\n");
    fs::remove(file);
    fs::create_symlink(dir / "real" / "target.ini", file);
    settings().writeText("set", "time", "60");
    // The write has to go to the end of the link. A rename over set.ini itself would leave a
    // regular file here and the target unchanged.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(TempDir::readBytes(dir / "real" / "target.ini"), "[set]\r\ntime=60\r\n");
}

// A set.ini that links to a file not made yet (a dotfile manager's link before the first write)
// is written through: the file at the end of the links is created with a new set.ini's
// permissions and every link stays. A loop, or a link into a folder that is not there, is
// refused and changes nothing: no folder is created.
TEST_F(SettingsFileTest, ADanglingLinkIsWrittenThroughAndKept)
{
    // at is the link's place inside the row's folder and to is the text stored in it. A leading @
    // stands for the row's folder, whose full path is only known at run time.
    struct Link {
        const char* at;
        const char* to;
    };
    struct Case {
        const char* name;
        std::vector<const char*> folders; // made first
        std::vector<Link> links;          // then these, set.ini's own first
        const char* created;              // the file the write creates; null when refused
    } const cases[] = {
        {"a relative link beside it", {}, {{"set.ini", "real.ini"}}, "real.ini"},
        {"an absolute link into another folder", {"dotfiles"}, {{"set.ini", "@/dotfiles/tavrin.ini"}}, "dotfiles/tavrin.ini"},
        {"a chain of relative links, each from its own folder",
         {"store", "store/deep"},
         {{"set.ini", "store/a"}, {"store/a", "deep/b"}, {"store/deep/b", "../final.ini"}},
         "store/final.ini"},
        // The kernel takes ".." from where the linked folder really is, not from the link.
        {"a link whose .. follows a linked folder", {"real", "real/inner"}, {{"set.ini", "linked/../t.ini"}, {"linked", "real/inner"}}, "real/t.ini"},
        {"a loop", {}, {{"set.ini", "a"}, {"a", "b"}, {"b", "set.ini"}}, nullptr},
        {"a link into a folder that is not there", {}, {{"set.ini", "missing/set.ini"}}, nullptr},
        {"a chain ending in a loop", {"store"}, {{"set.ini", "store/a"}, {"store/a", "a"}}, nullptr},
    };
    const mode_t oldMask = ::umask(027);
    SettingsFile(dir / "plain.ini").writeText("set", "time", "60"); // what a new set.ini gets
    // Measured and not assumed, so the rows compare a file made through a link with one made
    // directly under the same umask.
    const mode_t newFileMode = mode(dir / "plain.ini");
    for (const auto& c : cases) {
        TempDir row;
        for (const char* folder : c.folders) fs::create_directory(row / folder);
        for (const auto& link : c.links) {
            // Skips both the @ and the slash: joining a path that begins with a slash would throw
            // away the row's folder. With "@/dotfiles/tavrin.ini" the part joined is
            // "dotfiles/tavrin.ini".
            const std::string to = link.to[0] == '@' ? (row.path() / (link.to + 2)).string() : link.to;
            // The target need not exist when a link is made, which is what allows dangling links
            // and loops to be set up in any order.
            fs::create_symlink(to, row / link.at);
        }
        const fs::path ini = row / "set.ini";
        if (c.created) {
            // Before the write a dangling link reads like a missing file and gives the default.
            EXPECT_EQ(SettingsFile(ini).readText("set", "time", "none"), "none") << c.name;
            SettingsFile(ini).writeText("set", "time", "60");
            // Looks at the created name without following it, so it must be a regular file and not
            // one more link in the chain.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(row / c.created))) << c.name;
            EXPECT_EQ(TempDir::readBytes(row / c.created), "[set]\r\ntime=60\r\n") << c.name;
            EXPECT_EQ(mode(row / c.created), newFileMode) << c.name;
            EXPECT_EQ(SettingsFile(ini).readText("set", "time", ""), "60") << c.name;
        } else {
            // The target is no regular file here, so only the exception and its message are
            // compared. That nothing was created is checked by the count below.
            expectRefused(ini, [&] { SettingsFile(ini).writeText("set", "time", "60"); });
        }
        // Every link still there as made, and nothing else in the folders but the created file.
        for (const auto& link : c.links) {
            EXPECT_TRUE(fs::is_symlink(row / link.at)) << c.name << ": " << link.at;
        }
        std::size_t entries = 0;
        for (const auto& entry : fs::recursive_directory_iterator(row.path())) {
            // Adds 1 for everything that is not a folder. A link to a folder counts as a link, and
            // the iterator does not descend through it. The row with the linked folder gives 3:
            // two links and the created file.
            entries += entry.symlink_status().type() != fs::file_type::directory;
        }
        EXPECT_EQ(entries, c.links.size() + (c.created ? 1 : 0)) << c.name;
        // Asks about the name itself, so even a dangling link called missing would be noticed.
        EXPECT_FALSE(fs::exists(fs::symlink_status(row / "missing"))) << c.name;
    }
    ::umask(oldMask);
    EXPECT_EQ(newFileMode, 0640u);
}

// In a folder that others can write to, a link is followed only when it belongs to the user or
// to the folder's owner (the kernel's protected_symlinks rule, here for every such folder):
// another user's link there could send the user's write into any file of theirs. Such a link
// reads as a missing file, and a write through it is refused and creates or changes nothing.
TEST_F(SettingsFileTest, ALinkThatAnotherUserPlantedInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0) GTEST_SKIP() << "links of other users need root to make";
    // Me is the user the child runs as, FolderOwner is root, which made the shared folder, and
    // Stranger is a third user.
    enum Owner { Me, FolderOwner, Stranger };
    struct Link {
        const char* at; // in "shared"
        const char* to; // "@x": "home/x" by its full path
        Owner owner;
    };
    // The mode of the shared folder decides whether the owner of a link matters. With 0755 nobody
    // but the folder's owner can place a link there, so even the stranger's is followed; with
    // group or other write permission it is not. A single foreign link anywhere in a chain, or in
    // place of a folder on the path, stops it.
    struct Case {
        const char* name;
        mode_t sharedMode;
        std::vector<Link> links;
        const char* ini;    // under "shared"
        const char* target; // in "home", where the links lead
        bool followed;
    } const cases[] = {
        {"another user's link in a sticky shared folder", 01777, {{"set.ini", "@profile", Stranger}}, "set.ini", "profile", false},
        {"my own link there", 01777, {{"set.ini", "@profile", Me}}, "set.ini", "profile", true},
        {"the folder owner's link there", 01777, {{"set.ini", "@profile", FolderOwner}}, "set.ini", "profile", true},
        {"a chain with another user's link in it",
         01777,
         {{"set.ini", "hop", Me}, {"hop", "@profile", Stranger}},
         "set.ini",
         "profile",
         false},
        {"a chain of my own links", 01777, {{"set.ini", "hop", Me}, {"hop", "@profile", Me}}, "set.ini", "profile", true},
        {"another user's link in a folder writable by all", 0777, {{"set.ini", "@profile", Stranger}}, "set.ini", "profile", false},
        {"another user's link in a folder its group writes", 0775, {{"set.ini", "@profile", Stranger}}, "set.ini", "profile", false},
        {"another user's link in a folder only its owner writes", 0755, {{"set.ini", "@profile", Stranger}}, "set.ini", "profile", true},
        {"another user's dangling link", 01777, {{"set.ini", "@new.ini", Stranger}}, "set.ini", "new.ini", false},
        {"my own dangling link", 01777, {{"set.ini", "@new.ini", Me}}, "set.ini", "new.ini", true},
        {"another user's link as set.ini's folder", 01777, {{"sub", "@", Stranger}}, "sub/set.ini", "set.ini", false},
    };
    // No account with this number is needed, as root may give a file to any uid. It has to differ
    // from root and from the unprivileged user.
    constexpr uid_t kStranger = 4242;
    const std::string homeBytes = "[set]\r\ntime=5\r\n";
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    int rowNumber = 0;
    for (const auto& c : cases) {
        const fs::path row = dir / ("row" + std::to_string(rowNumber++));
        const fs::path shared = row / "shared", home = row / "home";
        fs::create_directories(shared);
        fs::create_directory(home);
        // The home folder and its files belong to the user, so the file system would permit the
        // write. A refusal can then only come from the rule about links. The shared folder stays
        // with root.
        ASSERT_EQ(::chown(home.c_str(), unprivileged::uid(), unprivileged::gid()), 0);
        // Two targets, because most rows link to profile, while the last links a whole folder and
        // finds set.ini inside it.
        for (const char* name : {"profile", "set.ini"}) {
            TempDir::writeBytes(home / name, homeBytes);
            ASSERT_EQ(::chown((home / name).c_str(), unprivileged::uid(), unprivileged::gid()), 0);
        }
        for (const auto& link : c.links) {
            // Drops the @ and joins the rest to home: "@profile" gives home/profile, and a lone
            // "@" gives the home folder itself.
            const std::string to = link.to[0] == '@' ? (home / (link.to + 1)).string() : link.to;
            fs::create_symlink(to, shared / link.at);
            const uid_t uid = link.owner == Me ? unprivileged::uid() : link.owner == Stranger ? kStranger : 0;
            // Changes the owner of the link itself. A plain chown would follow it and give the
            // file in home away.
            ASSERT_EQ(::lchown((shared / link.at).c_str(), uid, uid), 0);
        }
        // Set explicitly, since the umask limits the mode of a newly made folder and could remove
        // the write permission that the row is about.
        ASSERT_EQ(::chmod(shared.c_str(), c.sharedMode), 0);

        const fs::path ini = shared / c.ini;
        // Noted before the child runs, because a write through a dangling link creates the target.
        const bool targetExists = fs::exists(home / c.target);
        const int status = unprivileged::run([&] {
            SettingsFile s(ini);
            // A read sees 5 only when the target exists and the link is followed. A refused link
            // and a dangling one both look like a missing file.
            if (s.readText("set", "time", "none") != (targetExists && c.followed ? "5" : "none")) return 5;
            try {
                s.writeText("set", "time", "60");
            } catch (const WriteError& e) {
                if (std::string(e.what()) != "Unable to write to " + ini.string()) return 4;
                // Reading again after the refusal must still find nothing, so a write that threw
                // but had changed something visible would return 3.
                return s.readText("set", "time", "none") == "none" ? 1 : 3;
            }
            return s.readText("set", "time", "none") == "60" ? 0 : 2;
        });
        EXPECT_EQ(status, c.followed ? 0 : 1) << c.name << " (0: written through, 1: refused, 2-5: read or message wrong)";

        if (c.followed) {
            EXPECT_EQ(TempDir::readBytes(home / c.target), "[set]\r\ntime=60\r\n") << c.name;
        } else if (targetExists) {
            // The target's old bytes show that the write did not reach it by way of the link
            // before it was refused.
            EXPECT_EQ(TempDir::readBytes(home / c.target), homeBytes) << c.name;
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(home / c.target))) << c.name;
        }
        // The links as they were, and no file created beside them.
        std::size_t entries = 0;
        for (const auto& entry : fs::directory_iterator(shared)) {
            // A regular file here would be a leftover temporary file, or a set.ini that had taken
            // the place of its link.
            EXPECT_TRUE(entry.is_symlink()) << c.name << ": " << entry.path();
            ++entries;
        }
        EXPECT_EQ(entries, c.links.size()) << c.name;
        std::size_t homeEntries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(home)) ++homeEntries;
        // Home starts with two files. Only a followed link without a target adds one, for a total
        // of 3; the bool counts as 1 in the sum.
        EXPECT_EQ(homeEntries, 2u + (c.followed && !targetExists)) << c.name;
    }
}

// ---- Bad input -----------------------------------------------------------------------------

TEST_F(SettingsFileTest, BadInputNeverCrashesAndKeepsItsBytes)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string binary(1 << 20, '\0');
    for (char& b : binary) b = static_cast<char>(random());

    std::string manyLines;
    for (int i = 0; i < 400'000; ++i) manyLines += "key" + std::to_string(i) + "=value\r\n";
    // The header goes in front once the keys are collected; lines before a header belong to no
    // section and would not be found.
    manyLines = "[set]\r\n" + manyLines;

    // Each row stresses one part of the parser: undecodable bytes, a very large number of keys,
    // headers that are never closed, empty lines, one huge line and keys without a name.
    struct Case {
        const char* name;
        std::string bytes;
    } const cases[] = {
        {"random bytes", binary},
        {"many megabytes of keys", manyLines},
        {"a million brackets", std::string(1'000'000, '[')},
        {"a million line ends", std::string(1'000'000, '\n')},
        {"a million-character header", "[" + std::string(1'000'000, 's')},
        {"a million equals signs", "[set]\r\n" + std::string(1'000'000, '=')},
    };
    for (const auto& c : cases) {
        put(c.bytes);
        SettingsFile s = settings();
        (void)s.readText("set", "time", "");
        (void)s.readNumber("set", "key399999", 0);
        s.writeText("set", "time", "60");
        // However odd the content, a value just written has to be found again by the same
        // accessor, even when the section had to be added at the end.
        EXPECT_EQ(s.readText("set", "time", ""), "60") << c.name;
        const std::string after = bytes();
        // Whatever the write added, every old byte is still there in order.
        EXPECT_TRUE(after.starts_with(c.bytes.substr(0, 1000))) << c.name;
        EXPECT_GE(after.size(), c.bytes.size()) << c.name;
    }
    put(manyLines);
    // This is the last of 400,000 keys, so finding it shows that the search goes through the whole
    // section and does not stop at a fixed size.
    EXPECT_EQ(settings().readText("set", "key399999", ""), "value");
}

TEST(SettingsFilePath, IsSetIniBesideTheRunningExecutable)
{
    const fs::path old = fs::current_path();
    TempDir elsewhere;
    fs::current_path(elsewhere.path());
    // Asked for while the working directory is elsewhere, so a path built from that directory
    // would fail the checks below.
    const fs::path path = SettingsFile::defaultPath();
    fs::current_path(old);
    EXPECT_EQ(path.filename(), "set.ini");
    EXPECT_TRUE(path.is_absolute());
    // The test's own executable lies in the same folder, which ties the path to the running
    // program and not merely to some absolute folder.
    EXPECT_TRUE(fs::exists(path.parent_path() / "core_test_SettingsFile")) << path;
    EXPECT_EQ(path.parent_path(), programDir());
}
