#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Where a file stored in a backup archive goes back to: a full path (a drive
// or a UNC name) is its own target, anything else lies below `installDir`.
// Nothing for a name that would land outside the installation or outside the
// folder its full path names ("..", a stream, a relative name with a doubled
// backslash). "/" and "\" are read alike.
std::optional<std::string> RestoreTarget(std::string_view storedName, std::string_view installDir);

} // namespace orv
