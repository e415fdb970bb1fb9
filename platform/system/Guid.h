#pragma once

#include <string>

namespace orv {

// A new random GUID (version 4) as 32 lower-case hexadecimal digits, without
// braces or dashes.
std::string NewGuidText();

} // namespace orv
