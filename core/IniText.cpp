/*
 * Walks INI text line by line without copying it. LineReader cuts off one line at a time and
 * labels it a header, a key line or other; findValue uses these lines to look a value up,
 * changeToStore to work out the one edit that stores a value. Both look only in the first section
 * whose name matches, so what one stores the other finds. The names and values in a Line, and the
 * result of findValue, are views into the caller's text and must not outlive it.
 */
#include "core/IniText.h"

#include <cstddef>
#include <type_traits>

#include "core/AsciiCase.h"

namespace tavrin::ini {

namespace {

template <typename Char>
using View = std::basic_string_view<Char>;

template <typename Char>
constexpr Char kLineEndUnits[] = {'\r', '\n'};

template <typename Char>
constexpr View<Char> kLineEnd{kLineEndUnits<Char>, 2};

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

template <typename Char>
bool isBlank(Char c)
{
    return c == ' ' || c == '\t' || c == '\v';
}

template <typename Char>
View<Char> trim(View<Char> s)
{
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

enum class Kind { Other, Header, Key };

// One line: its units from `begin`, the content up to `contentEnd`, the line end up to `end`.
template <typename Char>
struct Line {
    std::size_t begin = 0;
    std::size_t contentEnd = 0;
    // Equals contentEnd only on a last line that has no line end; changeToStore relies on this to
    // know when to add one.
    std::size_t end = 0;
    Kind kind = Kind::Other;
    View<Char> name;  // section name or key
    View<Char> value; // key lines only, blanks dropped
};

template <typename Char>
class LineReader {
public:
    explicit LineReader(View<Char> text) : text_(text)
    {
        if constexpr (std::is_same_v<Char, char>) {
            // The mark is stepped over, not cut off, so begin and end stay offsets into the whole
            // text, as ValueChange needs.
            if (text_.starts_with(kUtf8Bom)) pos_ = kUtf8Bom.size();
        }
    }

    bool next(Line<Char>& line)
    {
        if (pos_ >= text_.size()) return false;
        line.begin = pos_;
        std::size_t stop = text_.find_first_of(kLineEnd<Char>, pos_);
        if (stop == View<Char>::npos) stop = text_.size();
        line.contentEnd = stop;
        if (stop < text_.size()) {
            // CR LF is taken as one line end, a lone CR or LF also as one. In "a=1\r\nb=2" the
            // first line has contentEnd 3 and end 5.
            stop += text_[stop] == '\r' && stop + 1 < text_.size() && text_[stop + 1] == '\n' ? 2 : 1;
        }
        line.end = pos_ = stop;
        classify(line);
        return true;
    }

private:
    void classify(Line<Char>& line) const
    {
        View<Char> t = trim(text_.substr(line.begin, line.contentEnd - line.begin));
        line.kind = Kind::Other;
        // A ";" marks a comment only at the start of a line; "a=1;x" is a key line with the value
        // "1;x".
        if (t.empty() || t.front() == ';') return;
        if (t.front() == '[') {
            line.kind = Kind::Header;
            std::size_t close = t.find(']');
            // Text after the "]" is ignored, and without a "]" the rest of the line is the name:
            // "[set] x" and "[set" both name "set".
            line.name = trim(close == View<Char>::npos ? t.substr(1) : t.substr(1, close - 1));
            return;
        }
        // The first "=" splits the line, so "a=b=c" has the key "a" and the value "b=c". A line
        // without one stays Other and is never matched or rewritten.
        std::size_t eq = t.find('=');
        if (eq == View<Char>::npos) return;
        line.kind = Kind::Key;
        line.name = trim(t.substr(0, eq));
        line.value = trim(t.substr(eq + 1));
    }

    View<Char> text_;
    std::size_t pos_ = 0;
};

template <typename Char>
View<Char> unquote(View<Char> v)
{
    // The size check keeps a lone quote from serving as both ends. Blanks inside the quotes
    // survive, as trimming was done before.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

} // namespace

template <typename Char>
std::optional<View<Char>> findValue(View<Char> text, View<Char> section, View<Char> key)
{
    section = trim(section);
    key = trim(key);
    LineReader<Char> reader(text);
    Line<Char> line;
    bool inSection = false;
    while (reader.next(line)) {
        if (line.kind == Kind::Header) {
            if (inSection) return std::nullopt; // only the first section of that name counts
            inSection = equalIgnoringAsciiCase(line.name, section);
        } else if (inSection && line.kind == Kind::Key && equalIgnoringAsciiCase(line.name, key)) {
            return unquote(line.value);
        }
    }
    return std::nullopt;
}

template <typename Char>
ValueChange<Char> changeToStore(View<Char> text, View<Char> section, View<Char> key, View<Char> value)
{
    section = trim(section);
    key = trim(key);
    LineReader<Char> reader(text);
    Line<Char> line;
    bool inSection = false;
    bool sectionFound = false;
    Line<Char> insertAfter; // the header, then each key line of the section
    while (reader.next(line)) {
        if (line.kind == Kind::Header) {
            // Any further header ends the search, even one repeating the name, because findValue
            // would not read a key stored there.
            if (inSection) break;
            if (!sectionFound && equalIgnoringAsciiCase(line.name, section)) {
                inSection = sectionFound = true;
                insertAfter = line;
            }
        } else if (inSection && line.kind == Kind::Key) {
            if (equalIgnoringAsciiCase(line.name, key)) {
                // Rewritten in place, keeping the key's spelling and the line's own line end;
                // a last line without one gets CR LF like every line written.
                ValueChange<Char> change{line.begin, line.contentEnd - line.begin, {}};
                // Blanks around the key and the "=" are not kept: storing 60 over "  Time = 5"
                // leaves "Time=60".
                change.units.append(line.name).append(1, '=').append(value);
                if (line.end == line.contentEnd) change.units.append(kLineEnd<Char>);
                return change;
            }
            insertAfter = line;
        }
    }

    // Starts as a pure insertion at the end of the text; a section that was found moves the
    // offset.
    ValueChange<Char> change{text.size(), 0, {}};
    if (sectionFound) {
        // After the last key line, or the header if there is none, so comments and empty lines
        // closing the section stay below the new key.
        change.offset = insertAfter.end;
        if (insertAfter.end == insertAfter.contentEnd) change.units.append(kLineEnd<Char>); // last line had no line end
        change.units.append(key).append(1, '=').append(value).append(kLineEnd<Char>);
        return change;
    }
    // An unfinished last line is closed first, or the header would run on from it and not be seen
    // as one.
    if (!text.empty() && text.back() != '\r' && text.back() != '\n') change.units.append(kLineEnd<Char>);
    change.units.append(1, '[').append(section).append(1, ']').append(kLineEnd<Char>);
    change.units.append(key).append(1, '=').append(value).append(kLineEnd<Char>);
    return change;
}

std::string_view withoutTrailingBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The template bodies are not in the header, so each character type used elsewhere needs its
// instantiation here.
template std::optional<std::string_view> findValue(std::string_view, std::string_view, std::string_view);
template std::optional<std::u16string_view> findValue(std::u16string_view, std::u16string_view, std::u16string_view);
template ValueChange<char> changeToStore(std::string_view, std::string_view, std::string_view, std::string_view);
template ValueChange<char16_t> changeToStore(std::u16string_view, std::u16string_view, std::u16string_view,
                                             std::u16string_view);

} // namespace tavrin::ini
