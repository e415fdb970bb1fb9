#pragma once

#include <string>
#include <string_view>

// UTF-16 is the text of the maker's wide formats; in memory all text is UTF-8.
namespace orv {

// Code units from little-endian bytes; an odd last byte is ignored.
std::u16string Utf16FromLittleEndian(std::string_view bytes);
std::string Utf16ToLittleEndian(std::u16string_view text);

// A surrogate without its partner becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// Malformed UTF-8 bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

} // namespace orv
