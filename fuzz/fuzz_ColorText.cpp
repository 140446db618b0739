// Fuzzes colour texts both ways: every value survives text and back, every text converts as the rule says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/ColorText.h"
#include "core/IntText.h"

namespace {

// what() is a C string: a text with a NUL byte in it shows up to that byte.
bool sameMessage(const char* what, std::string_view text)
{
    std::string full = "'" + std::string(text) + "' is not a valid integer value";
    return std::string(what) == full.c_str();
}

bool sameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool isDollarForm(const std::string& text)
{
    if (text.size() != 9 || text[0] != '$') return false;
    for (std::size_t i = 1; i < 9; ++i) {
        char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

void checkValue(tavrin::ColorValue value)
{
    std::string text = tavrin::colorToText(value);
    auto name = tavrin::colorIdentifier(value);
    if (name ? text != *name : !isDollarForm(text)) std::abort();
    if (tavrin::colorFromText(text) != value) std::abort();
}

void checkText(std::string_view text)
{
    // A text spelling an identifier (any case) gives its value; any other text is an integer
    // or fails with the integer message.
    try {
        tavrin::ColorValue got = tavrin::colorFromText(text);
        auto name = tavrin::colorIdentifier(got);
        bool isName = name && sameNoCase(*name, text);
        if (!isName) {
            auto number = tavrin::tryStrToInt(text);
            if (!number || static_cast<tavrin::ColorValue>(*number) != got) std::abort();
        }
        checkValue(got);
    } catch (const tavrin::ConvertError& e) {
        if (tavrin::tryStrToInt(text)) std::abort();
        if (!sameMessage(e.what(), text)) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size >= 4) {
        tavrin::ColorValue value;
        std::memcpy(&value, data, 4);
        checkValue(value);
    }
    checkText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
