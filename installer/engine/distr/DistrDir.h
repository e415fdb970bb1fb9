#pragma once

#include <string_view>

namespace orv {

// Refuses a distribution target that would overwrite what it is built from:
// a drive root (message 205), the installation directory (206) or its
// distribution copies in "DISTR\" (207). Both directories are Windows paths;
// compared without regard to case and to a trailing backslash.
void ValidateDistrDir(std::string_view targetDir, std::string_view installDir);

} // namespace orv
