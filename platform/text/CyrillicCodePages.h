#pragma once

#include <string>
#include <string_view>

// The Cyrillic code pages that pages from the web still come in besides code
// page 1251 (see CodePage1251.h) and UTF-8. Reading never fails: every byte
// has a character.
namespace orv {

std::string Koi8rToUtf8(std::string_view koi8r);
std::string Cp866ToUtf8(std::string_view cp866);

} // namespace orv
