// The key rule of the number fields: which typed characters they let through.
#pragma once

namespace tavrin {

// Backspace (8), carriage return (13) and the digits 0 to 9 pass; every other character is dropped.
constexpr bool passesDigitKey(char32_t key)
{
    return key == 8 || key == 13 || (key >= U'0' && key <= U'9');
}

} // namespace tavrin
