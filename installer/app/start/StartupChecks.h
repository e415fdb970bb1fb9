#pragma once

#include "installer/app/start/StartupState.h"

#include <string>
#include <string_view>

// What the start finds out about the machine for the window and the runner.
namespace orv {

// The application's help file and the tools' help file, each resolved
// between ".hlp" and ".chm"; empty when neither exists.
struct TStartHelpFiles {
    std::string Application;
    std::string Tools;
};

// In the start directory (with a trailing backslash): the names the language
// gives under `HelpFile` of sections `Setup` ("SETUP.HLP") and `OrvTools`
// ("OrvTools.hlp"); the tools' file, when missing there, in the folder
// "COMMON" beside the start directory.
TStartHelpFiles StartHelpFiles(std::string_view startDir);

// Whether the update service can take operations: not when this program
// runs for the service ("/ORVRENEWSERVICE"), and only while the channel's
// buffer is there. A service older than 1.02 cannot reach network or
// substituted drives, so then it is usable only for a start directory on a
// local drive.
struct TServiceAvailability {
    bool Usable = false;
    bool HandlesNetworkDrives = false;
};
TServiceAvailability RenewServiceAvailability(const TStartupState& state);

// The box that grants the users write access is offered to administrators only.
bool GrantUsersAccessOffered();

} // namespace orv
