#pragma once

#include "installer/app/start/StartArguments.h"

#include <string>

// "/STARTUP_NET" and "/STARTUP_MAP": a start directory on a network or
// substituted drive that this logon does not have yet (the update service
// starts the installer in a session of its own) is made reachable again.
namespace orv {

// Only when no start directory was given or the given one does not exist:
// the start directory's drive letter is released when it stands for
// something else and then connected to the network path (substituted for the
// local path), a single silent attempt; when the start directory still does
// not exist, the path itself (with a delimiter) becomes it.
std::string MapStartupDrive(EStartupDrive kind, const std::string& startDir,
                            const std::string& path);

} // namespace orv
