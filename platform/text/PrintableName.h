#pragma once

#include <string>
#include <string_view>

namespace orv {

// A name from outside input (an archive member, a file of a program list) as
// messages show it: every control character (codes 0 to 31, 127, and 128 to
// 159 in UTF-8) becomes "\x" and its code in two upper-case hexadecimal
// digits. So a NUL never ends a message early (texts of exceptions are read
// up to their first NUL), and no control character reaches a log or a
// terminal raw. Backslashes stay: they separate the folders of the paths such
// names are part of.
std::string PrintableName(std::string_view name);

} // namespace orv
