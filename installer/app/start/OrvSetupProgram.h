#pragma once

#include "installer/app/start/StartWindow.h"

#include <string>
#include <vector>

// The whole run of orvsetup after its process-wide set-up: the launcher
// beside a program started without arguments, the choice between the main
// window and a start without one, the language, the start-up sequence, the
// start message and the message loop. Returns the exit code: 1 when the
// start-up failed, else 0 (an automatic operation reports its outcome in
// the log file).
namespace orv {

// The program file is a Windows path; the arguments come without it. Without
// a window factory (or a user to see windows) the program runs headless: an
// operation of the command line runs in automatic mode and the program ends.
int RunOrvSetup(const std::string& programFileName, const std::vector<std::string>& arguments,
                const TStartWindowFactory& windowFactory);

} // namespace orv
