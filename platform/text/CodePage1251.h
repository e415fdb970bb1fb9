#pragma once

#include <string>
#include <string_view>

// Code page 1251 is the encoding of every file and wire format the programs
// share with their Windows past; in memory all text is UTF-8.
namespace orv {

// Characters that code page 1251 cannot hold become "?".
std::string Utf8ToCp1251(std::string_view utf8);
// Never fails: every byte has a character.
std::string Cp1251ToUtf8(std::string_view cp1251);

// The code page 1251 byte of a character, or 0 when it has none (U+0000 maps
// to 0 as well, which callers never need to tell apart).
unsigned char Cp1251FromChar(char32_t ch);
char32_t Cp1251ToChar(unsigned char byte);

} // namespace orv
