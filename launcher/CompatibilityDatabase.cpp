/*
 * Installs the launcher's shim database into the system and builds the value of the compatibility
 * layer variable. EnsureCompatibilityDatabase looks for the installed file first. If it is
 * missing, the embedded resource is written to the temporary folder and handed to sdbinst.
 * WithCompatibilityLayer gives the environment value that the launcher uses when that installation
 * fails.
 */
#include "launcher/CompatibilityDatabase.h"

#include "foundation/files/SysFolders.h"
#include "foundation/processes/ExecApi.h"
#include "foundation/run/ProgramRun.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/machine/Drives.h"
#include "platform/resources/RawResources.h"
#include "platform/text/TextCase.h"

namespace orv {

namespace {

constexpr unsigned kLastVersionWithoutShims = 5;

bool Installed() {
    return FileExists(InstalledCompatibilityDatabase());
}

} // namespace

std::string InstalledCompatibilityDatabase() {
    return GetWindowsDir() + "\\AppPatch\\Custom\\" + std::string(kCompatibilityDatabaseId) +
           ".sdb";
}

bool EnsureCompatibilityDatabase(bool recheck) {
    // On major version 5 or lower, the answer is true and nothing is written or run.
    if (WindowsVersion().Major <= kLastVersionWithoutShims) {
        return true;
    }
    try {
        if (Installed()) {
            return true;
        }
        const auto database = FindRawResource(kCompatibilityDatabaseResource);
        const std::string tempPath = ProgramTempPath();
        // A missing resource or an empty temporary path counts as not installed, and nothing is
        // run.
        if (!database || tempPath.empty()) {
            return false;
        }
        const std::string file = tempPath + "orvtetup.sdb";
        WriteFileAtomically(file, *database);
        TRunOptions options;
        options.Hidden = true;
        RunProcess("\"" + GetSystemDir() + "\\sdbinst.exe\" -q \"" + file + "\"", options);
        // Without recheck the answer is false even after sdbinst has run, so a caller that needs
        // the real state passes true.
        return recheck && Installed();
    } catch (const std::exception&) {
        return false;
    }
}

std::string WithCompatibilityLayer(const std::optional<std::string>& current,
                                   std::string_view layer) {
    if (!current || current->empty()) {
        return std::string(layer);
    }
    // The match ignores case and looks for a substring. So "winxpsp3 vistasetup" is kept as it is,
    // while "WINXPSP3" becomes "WINXPSP3 VistaSetUp".
    if (UpperCase(*current).find(UpperCase(layer)) != std::string::npos) {
        return *current;
    }
    return *current + " " + std::string(layer);
}

} // namespace orv
