/*
 * Finds out for the window what the machine offers: the help files beside the start directory,
 * whether the update service can take work, and whether the grant-access box is shown.
 */
#include "installer/app/start/StartupChecks.h"

#include "foundation/files/FileTool.h"
#include "foundation/files/NetTools.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/processes/WinTools.h"
#include "installer/app/channel/RenewObjectNames.h"
#include "installer/app/channel/SharedMem.h"
#include "installer/engine/common/RenewService.h"
#include "platform/files/Files.h"

namespace orv {

TStartHelpFiles StartHelpFiles(std::string_view startDir) {
    const std::string dir(startDir);
    TStartHelpFiles files;
    files.Application = ResolveHelpFile(dir + LangGetText("Setup", "HelpFile", "SETUP.HLP"));
    const std::string tools = LangGetText("OrvTools", "HelpFile", "OrvTools.hlp");
    std::string toolsFile = dir + tools;
    // For a start directory "D:\Distr\Setup\", ExcludeTrailingBackslash gives "D:\Distr\Setup" and
    // ExtractFilePath gives "D:\Distr\", so the tools' file is then looked for in
    // "D:\Distr\COMMON\".
    if (!FileExists(toolsFile))
        toolsFile = ExtractFilePath(ExcludeTrailingBackslash(dir)) + "COMMON\\" + tools;
    files.Tools = ResolveHelpFile(toolsFile);
    return files;
}

TServiceAvailability RenewServiceAvailability(const TStartupState& state) {
    TServiceAvailability service;
    // Any one of these conditions returns both flags false.
    if (!WindowsFacts().NtFamily || state.ServiceInUse || !SharedMemExists(kRenewCommandBufferName))
        return service;
    service.HandlesNetworkDrives = IsRenewServiceCurrent();
    // A current service reaches every drive; an older one is usable only when the start directory
    // is neither a network path nor a substituted drive.
    service.Usable = service.HandlesNetworkDrives ||
                     (!IsNetworkPath(state.StartDir) && !IsSubstitutedDrive(state.StartDir));
    return service;
}

bool GrantUsersAccessOffered() {
    return WindowsFacts().Windows2000OrLater && IsUserAdmin();
}

} // namespace orv
