#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// orvengine: the installer engine's operations from the command line.
namespace orv {

// The arguments without the program name. Messages go to `out` line by line
// as the message log holds them, usage errors to `err`. Returns 0 on
// success, 1 when the operation failed or reported errors, 2 for wrong
// arguments. Needs the program's run (its temporary directory).
int RunOrvEngine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace orv
