/*
 * Network drives are tested first, so a directory gets at most one option: with option "DIR", "
 * /DIR_NET=\"...\"".
 */
#include "installer/engine/common/DriveOptions.h"

#include "foundation/files/NetTools.h"

namespace orv {

void AppendDriveOption(std::string_view dir, std::string_view option, std::string& commandLine) {
    if (IsNetworkDrive(dir))
        commandLine += " /" + std::string(option) + "_NET=\"" + NetworkPathOfDrive(dir) + "\"";
    else if (IsSubstitutedDrive(dir))
        commandLine += " /" + std::string(option) + "_MAP=\"" + SubstitutedDriveTarget(dir) + "\"";
}

} // namespace orv
