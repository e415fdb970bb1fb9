#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// orvrenew: makes the update file (".rnw") that brings installations of one
// version of a product to the next, from two distributions or installations.
namespace orv {

// The arguments without the program name; what was put into the file goes to
// `out`, failures and usage to `err`. Returns 0 when written, 1 on failure, 2
// for wrong arguments. Needs the program's run (its temporary directory).
int RunOrvRenew(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace orv
