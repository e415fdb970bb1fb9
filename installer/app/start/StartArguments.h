#pragma once

#include "installer/app/start/StartupState.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

// The command line of orvsetup: switches and "key=value" arguments in order,
// a later one overriding an earlier one of the same kind.
namespace orv {

// The value of a "key=value" argument as the program itself writes paths
// (every backslash doubled, in double quotes) back to the path: when a
// doubled backslash stands after the first character, the quotes are
// removed and every doubled backslash halved. A plain UNC name stays as it is.
std::string UnescapeArgumentValue(std::string_view value);

enum class EStartupDrive { Network, Substitution };

// Makes the start directory reachable through a drive ("/STARTUP_NET",
// "/STARTUP_MAP"): gets the start directory given so far (empty for none)
// and the argument's path, and returns the start directory after it.
using TStartupDriveMapper = std::function<std::string(
    EStartupDrive kind, const std::string& startDir, const std::string& path)>;

// Reads the arguments (without the program name) into the state. Without a
// mapper the drive arguments only leave the start directory as it is, so a
// first look at the command line changes nothing outside the state.
void ReadStartArguments(std::span<const std::string> arguments, TStartupState& state,
                        const TStartupDriveMapper& mapper = {});

} // namespace orv
