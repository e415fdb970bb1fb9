/*
 * Decides, before any window exists, whether a start without arguments hands over to a "setup.exe"
 * beside the program, and whether a user can see windows.
 */
#include "installer/app/start/ProcessEntry.h"

#include "foundation/files/UniSysUtils.h"
#include "foundation/processes/ExecApi.h"
#include "platform/processes/ProgramStart.h"
#include "platform/processes/Sessions.h"

namespace orv {

std::string LauncherBeside(std::string_view programFileName) {
    return ExistingProgramFile(ExtractFilePath(programFileName) + "setup.exe");
}

bool HandOverToLauncher(std::string_view programFileName, std::size_t argumentCount) {
    if (argumentCount != 0)
        return false;
    const std::string launcher = LauncherBeside(programFileName);
    if (launcher.empty())
        return false;
    // The launcher path is quoted so that a folder name with spaces stays one program name.
    StartProcess("\"" + launcher + "\"");
    return true;
}

bool IsInteractiveStart(const TStartupState& state) {
    return DisplayAvailable() && !state.Session;
}

} // namespace orv
