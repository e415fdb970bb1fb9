#pragma once

#include "installer/engine/setup/SetupOperation.h"
#include "platform/windows/WindowMessages.h"

#include <string>

// The start-up state the operation runner works with, filled from the command
// line and the start-up checks.
namespace orv {

struct TRunnerOptions {
    // "/AUTO", or no user present: no questions, results in the log file.
    bool Automatic = false;
    // The operation given on the command line (its run-program question
    // replaces the result box after an update).
    TSetupOperation CommandLineOperation = opNone;
    // The start directory, with a trailing backslash.
    std::string StartDir;
    // The automatic-mode log; a bare name lies in the Windows directory.
    std::string LogFileName = "orvsetup.log";
    // "/PROGRESSINFO": the window that follows the progress instead of ours.
    TWindowHandle ProgressWindow = 0;
    // "/ORVSERVICE": started by the update service.
    bool StartedByService = false;
    // "/ORVRENEWSERVICE": runs on behalf of the update service.
    bool ServiceInUse = false;
    // The installed update service also takes directories on network and
    // substituted drives.
    bool ServiceHandlesNetworkDrives = false;
};

} // namespace orv
