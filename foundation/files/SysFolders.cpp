/*
 * Finds folders from the emulated machine's special folders, the CurrentVersion registry key,
 * environment variables and the running module. Fixed fallbacks lie below the Windows directory or
 * on its drive. The helpers return empty strings for missing pieces, so callers can try
 * alternatives in turn.
 */
#include "foundation/files/SysFolders.h"

#include "foundation/files/UniSysUtils.h"
#include "platform/files/Files.h"
#include "platform/machine/PathMapping.h"
#include "platform/registry/Registry.h"
#include "platform/shell/ShellFolders.h"
#include "platform/system/ModuleFile.h"
#include "platform/system/WinError.h"

namespace orv {

namespace {

constexpr const char* kCurrentVersion = "Software\\Microsoft\\Windows\\CurrentVersion";

std::string MachineString(const char* name) {
    const auto value = RegQueryValue(TRootKey::LocalMachine, kCurrentVersion, name);
    // A value that is missing or is not a string gives "".
    return value && value->IsString() ? value->Data : "";
}

// A special folder when it exists, else nothing.
std::string ExistingFolder(TSpecialFolder folder) {
    const std::string path = SpecialFolderPath(folder);
    return DirectoryExists(path) ? path : "";
}

} // namespace

std::string GetWindowsDir() {
    return ExcludeTrailingBackslash(SpecialFolderPath(TSpecialFolder::Windows));
}

std::string GetSystemDir() {
    return ExcludeTrailingBackslash(SpecialFolderPath(TSpecialFolder::System));
}

std::string GetProgramFilesDir() {
    return MachineString("ProgramFilesDir");
}

std::string GetCommonFilesDir() {
    return MachineString("CommonFilesDir");
}

std::string GetDataAccessDir() {
    // When the common files value is empty, the result is just "\Microsoft Shared\DAO\".
    return GetCommonFilesDir() + "\\Microsoft Shared\\DAO\\";
}

std::string GetTempDir() {
    // Candidates are tried in order and the first non-empty one wins, with a trailing delimiter
    // added. Only the Temp special folder is checked for existence here.
    for (std::string dir : {ExistingFolder(TSpecialFolder::Temp), EnvironmentFolder("TMP"),
                            EnvironmentFolder("TEMP")})
        if (!dir.empty())
            return IncludeTrailingBackslash(dir);
    // Example: Windows directory "C:\WINDOWS" gives "C:\TEMP\".
    return ExtractFileDrive(GetWindowsDir()) + "\\TEMP\\";
}

std::string GetProgramFileName() {
    return ModuleFileName();
}

std::string GetProgramPath() {
    return ExtractFilePath(ModuleFileName());
}

std::string GetProgramDir() {
    return ExcludeTrailingBackslash(GetProgramPath());
}

std::string GetProgramsFolder() {
    const std::string common = ExistingFolder(TSpecialFolder::CommonPrograms);
    // The user's folder is returned without an existence check.
    return common.empty() ? SpecialFolderPath(TSpecialFolder::UserPrograms) : common;
}

std::string GetUserAppDataDir() {
    for (const TSpecialFolder folder :
         {TSpecialFolder::LocalAppData, TSpecialFolder::RoamingAppData})
        if (std::string dir = ExistingFolder(folder); !dir.empty())
            return dir;
    return GetWindowsDir() + "\\Application Data";
}

std::string GetUserDocumentsDir() {
    const std::string documents = ExistingFolder(TSpecialFolder::Documents);
    // Example: Windows directory "C:\WINDOWS" with no documents folder gives "C:\My Documents".
    return documents.empty() ? ExtractFileDrive(GetWindowsDir()) + "\\My Documents" : documents;
}

} // namespace orv
