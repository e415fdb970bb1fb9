/*
 * Chooses the window's start message from the command line's operation and the start directory
 * check.
 */
#include "installer/app/start/StartMessage.h"

namespace orv {

EStartMessage StartMessageFor(TSetupOperation operation, bool startDirIsInstallation) {
    // An operation wins even when the start directory is already an installation.
    if (operation != opNone)
        return EStartMessage::RunCommandLine;
    return startDirIsInstallation ? EStartMessage::None : EStartMessage::LookForInstallation;
}

} // namespace orv
