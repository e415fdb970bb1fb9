#pragma once

#include <string>
#include <string_view>

// Upper and lower case as the Windows ANSI functions did it for code page
// 1251: Latin and Cyrillic letters (Ё/ё and the other Cyrillic letters of the
// code page included); every other character is left alone.
namespace orv {

char32_t UpperChar(char32_t ch);
char32_t LowerChar(char32_t ch);

std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// Ordering of the upper-cased characters: negative, zero or positive.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

// Usable as the comparator of ordered containers keyed case-insensitively.
struct TextLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return CompareText(a, b) < 0; }
};

} // namespace orv
