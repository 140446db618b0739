#include "core/IniText.h"

#include <cstddef>

namespace tavrin::ini {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

enum class Kind { Other, Header, Key };

// One line: its bytes from `begin`, the content up to `contentEnd`, the line end up to `end`.
struct Line {
    std::size_t begin = 0;
    std::size_t contentEnd = 0;
    std::size_t end = 0;
    Kind kind = Kind::Other;
    std::string_view name;  // section name or key
    std::string_view value; // key lines only, blanks dropped
};

class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text)
    {
        if (text_.starts_with(kUtf8Bom)) pos_ = kUtf8Bom.size();
    }

    bool Next(Line& line)
    {
        if (pos_ >= text_.size()) return false;
        line.begin = pos_;
        std::size_t stop = text_.find_first_of("\r\n", pos_);
        if (stop == std::string_view::npos) stop = text_.size();
        line.contentEnd = stop;
        if (stop < text_.size()) {
            stop += text_[stop] == '\r' && stop + 1 < text_.size() && text_[stop + 1] == '\n' ? 2 : 1;
        }
        line.end = pos_ = stop;
        Classify(line);
        return true;
    }

private:
    void Classify(Line& line) const
    {
        std::string_view t = Trim(text_.substr(line.begin, line.contentEnd - line.begin));
        line.kind = Kind::Other;
        if (t.empty() || t.front() == ';') return;
        if (t.front() == '[') {
            line.kind = Kind::Header;
            std::size_t close = t.find(']');
            line.name = Trim(close == std::string_view::npos ? t.substr(1) : t.substr(1, close - 1));
            return;
        }
        std::size_t eq = t.find('=');
        if (eq == std::string_view::npos) return;
        line.kind = Kind::Key;
        line.name = Trim(t.substr(0, eq));
        line.value = Trim(t.substr(eq + 1));
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

std::string_view Unquote(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

} // namespace

std::optional<std::string_view> FindValue(std::string_view text, std::string_view section, std::string_view key)
{
    LineReader reader(text);
    Line line;
    bool inSection = false;
    while (reader.Next(line)) {
        if (line.kind == Kind::Header) {
            if (inSection) return std::nullopt; // only the first section of that name counts
            inSection = SameName(line.name, section);
        } else if (inSection && line.kind == Kind::Key && SameName(line.name, key)) {
            return Unquote(line.value);
        }
    }
    return std::nullopt;
}

std::string SetValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value)
{
    LineReader reader(text);
    Line line;
    bool inSection = false;
    bool sectionFound = false;
    Line insertAfter; // the header, then each key line of the section
    while (reader.Next(line)) {
        if (line.kind == Kind::Header) {
            if (inSection) break;
            if (!sectionFound && SameName(line.name, section)) {
                inSection = sectionFound = true;
                insertAfter = line;
            }
        } else if (inSection && line.kind == Kind::Key) {
            if (SameName(line.name, key)) {
                // Rewritten in place, keeping the key's spelling and the line's own line end.
                std::string out(text.substr(0, line.begin));
                out.append(line.name).append("=").append(value);
                out.append(text.substr(line.contentEnd));
                return out;
            }
            insertAfter = line;
        }
    }

    std::string out;
    if (sectionFound) {
        out.assign(text.substr(0, insertAfter.end));
        if (insertAfter.end == insertAfter.contentEnd) out.append(kLineEnd); // last line had no line end
        out.append(key).append("=").append(value).append(kLineEnd);
        out.append(text.substr(insertAfter.end));
        return out;
    }
    out.assign(text);
    if (!out.empty() && out.back() != '\r' && out.back() != '\n') out.append(kLineEnd);
    out.append("[").append(section).append("]").append(kLineEnd);
    out.append(key).append("=").append(value).append(kLineEnd);
    return out;
}

} // namespace tavrin::ini
