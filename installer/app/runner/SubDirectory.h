#pragma once

#include <string>
#include <string_view>

namespace orv {

// The base a directory was made from by appending a sub-directory: while the
// directory's last component begins (without case) with the sub-directory's
// last component, both lose it ("D:\Apps\ORV\Prog" without "\ORV\Prog" is
// "D:\Apps"). No trailing delimiter.
std::string StripSubDirectory(std::string_view dir, std::string_view subDir);

} // namespace orv
