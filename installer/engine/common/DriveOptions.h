#pragma once

#include <string>
#include <string_view>

namespace orv {

// A program started for a directory on a network or substituted drive must
// be able to reach it again: appends " /<option>_NET=" and the drive's network
// path, or " /<option>_MAP=" and the substitution's target, in double quotes;
// nothing for a local drive.
void AppendDriveOption(std::string_view dir, std::string_view option, std::string& commandLine);

} // namespace orv
