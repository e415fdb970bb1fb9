#pragma once

#include "platform/processes/ChildProcess.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The desktop's helper programs (the opener, the mail composer) stand in for
// what the Windows shell did. Each is a machine setting of the platform, so
// that tests record the calls instead of opening anything.
namespace orv {

// The command of the setting in HKLM\Software\ORV\Platform, or the default
// when the setting is missing or empty.
std::string DesktopCommand(std::string_view setting, std::string_view defaultCommand);

// Starts the command with the arguments appended and leaves it running;
// nothing when it cannot be started (a bare name is looked for as below).
std::optional<TChildProcess> StartDesktopCommand(std::string_view command,
                                                 const std::vector<std::string>& arguments);

// Runs the command with the arguments appended. A bare command name is taken
// from the host's PATH only: a file of its name in the current folder (a
// medium, a download folder) never runs instead. True when the command ended
// successfully, or still runs after a few seconds (it has handed over).
bool RunDesktopCommand(std::string_view command, const std::vector<std::string>& arguments);

} // namespace orv
