#pragma once

#include <string>
#include <vector>

// The launcher's one pass: it refuses a second copy of itself in the logon
// session, prepares a fresh work folder, brings the installer there (copied
// from the medium or the installation, or unpacked from "orvsetup.zip"),
// makes sure of the compatibility settings and starts the installer with
// the folder it came from, without waiting. Every failure is shown in an
// error box and ends the pass.
namespace orv {

// `arguments` are the launcher's own, without the program. One argument
// whose extension begins with ".rn" is an update file to apply; anything
// else is passed on to the installer.
void RunSetupLauncher(const std::vector<std::string>& arguments);

} // namespace orv
