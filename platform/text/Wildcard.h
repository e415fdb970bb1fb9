#pragma once

#include <string_view>

namespace orv {

// Whether a file name matches a pattern as FindFirstFile matched it, without
// case: "*" is any run of characters and "?" one character; "?" also matches
// nothing at a dot or at the end of the name; a "*" before a dot stops at the
// last dot of the name; a dot before "*", "?" or the end of the pattern also
// matches the end of the name. So "*.*" matches every name, "*." the names
// without a dot, and "name.*" also "name" itself.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

bool HasWildcards(std::string_view pattern);

} // namespace orv
