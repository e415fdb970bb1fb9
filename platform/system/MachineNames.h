#pragma once

#include <string>

namespace orv {

// The host's name as Windows gave the NetBIOS name: up to its first dot,
// upper-cased, at most 15 characters; empty when the host cannot tell.
std::string ComputerName();

// The logon name of the user running the process; with `displayName` the
// full name from the account's comment field when it has one.
std::string UserName(bool displayName = false);

} // namespace orv
