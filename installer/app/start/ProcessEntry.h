#pragma once

#include "installer/app/start/StartupState.h"

#include <string>
#include <string_view>

// The first decisions of orvsetup, before any window exists: a start without
// arguments from a medium hands over to the launcher, and whether a user is
// there to see windows.
namespace orv {

// The launcher "setup.exe" in the folder of the program file (here also our
// program "setup"), when it exists; empty otherwise.
std::string LauncherBeside(std::string_view programFileName);

// Without arguments and with the launcher beside the program: starts it (no
// waiting) and tells the caller to end with exit code 0. False when the
// program goes on starting.
bool HandOverToLauncher(std::string_view programFileName, std::size_t argumentCount);

// A user can see the program's windows: the platform has a display for it,
// and "/SESSION" did not send its questions to a session instead.
bool IsInteractiveStart(const TStartupState& state);

} // namespace orv
