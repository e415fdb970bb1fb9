#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Character-level work on UTF-8 text. Every count here is in characters, which
// is what the code-page-1251 formats count (one character is one byte there).
// Malformed bytes count as one character each, so nothing here ever fails.
namespace orv {

// Decodes the character at `pos`, advancing `pos` past it; a malformed byte
// yields U+FFFD and advances by one.
char32_t Utf8Next(std::string_view text, std::size_t& pos);
void Utf8Append(std::string& out, char32_t ch);

std::size_t Utf8Length(std::string_view text);
std::string Utf8FirstChars(std::string_view text, std::size_t count);

// Fills up to `width` characters; a longer text is returned unchanged.
std::string PadRight(std::string_view text, std::size_t width, char fill = ' ');
std::string PadLeft(std::string_view text, std::size_t width, char fill = ' ');
// A text longer than `width` is cut to it; otherwise half the missing
// characters (rounded down) go before it and the rest after it.
std::string Centre(std::string_view text, std::size_t width);

} // namespace orv
