#pragma once

#include "installer/engine/setup/SetupOperation.h"

// What the main window does once it is shown (a hidden window at once): run
// the operation of the command line, or look for an installed copy of the
// product. The window posts the message to itself, so that it is on the
// screen before the work begins.
namespace orv {

enum class EStartMessage { None, LookForInstallation, RunCommandLine };

// An operation given: run it; otherwise, unless the start directory is an
// installation already, look for one.
EStartMessage StartMessageFor(TSetupOperation operation, bool startDirIsInstallation);

} // namespace orv
