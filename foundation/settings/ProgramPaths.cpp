/*
 * Derives a program's folders from its file's full name by string operations alone, adding the
 * user's application-data and documents folders under "ORV\" + the program name.
 */
#include "foundation/settings/ProgramPaths.h"

#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/run/ProgramRun.h"
#include "platform/text/TextCase.h"

namespace orv {

std::string ProgramNameOf(std::string_view fileName) {
    const std::string name = ExtractFileName(fileName);
    // For example, "C:\ORV\orvsetup.exe" gives "orvsetup.exe" and then "orvsetup", which
    // upper-cases to "ORVSETUP". A name without "." makes find return npos, and substr then keeps
    // the whole name.
    return UpperCase(name.substr(0, name.find('.')));
}

TProgramPaths ComputeProgramPaths(std::string_view programFileName) {
    TProgramPaths paths;
    paths.ProgramName = ProgramNameOf(programFileName);
    paths.ProgramPath = ExtractFilePath(programFileName);
    paths.ProgramDir = ExcludeTrailingBackslash(paths.ProgramPath);
    // The trailing backslash is removed first, so ExtractFilePath returns the folder above the
    // program's folder rather than the program's own folder.
    paths.ParentPath = IncludeTrailingBackslash(ExtractFilePath(paths.ProgramDir));
    paths.ParentDir = ExcludeTrailingBackslash(paths.ParentPath);
    paths.ProgramDrive = ExtractFileDrive(paths.ProgramDir);
    paths.DataPath = paths.ProgramPath + "DATA";
    paths.CleanDataPath = paths.DataPath + "\\CLEAN";
    const std::string own = "ORV\\" + paths.ProgramName + "\\";
    paths.UserDataPath = GetUserAppDataDir() + "\\" + own;
    paths.UserDocumentsPath = GetUserDocumentsDir() + "\\" + own;
    paths.DistrPath = paths.ProgramPath + "DISTR\\";
    paths.ReportFormsPath = paths.ProgramPath + "FR\\FRF\\";
    paths.WorkingPath = paths.ProgramPath;
    return paths;
}

TProgramPaths ProgramPaths() {
    // A running TProgramRun's stored paths win over a fresh computation.
    if (const TProgramRun* run = TProgramRun::Current())
        return run->Paths();
    return ComputeProgramPaths(GetProgramFileName());
}

} // namespace orv
