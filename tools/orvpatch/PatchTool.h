#pragma once

#include <ostream>
#include <string>
#include <vector>

// orvpatch: makes binary patches of two files and applies them as the
// installer does. Paths are host paths or Windows paths of the emulated
// machine.
namespace orv {

// The command line without the program name; the exit status: 0 done (or the
// old file already is the new one), 1 failed, 2 wrong usage.
int RunOrvPatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace orv
