#pragma once

#include <string>
#include <string_view>

// The folders a program derives from its own file's full name (a Windows
// path). Paths end in "\", directories do not.
namespace orv {

struct TProgramPaths {
    std::string ProgramName;       // "ORVSETUP": the file name upper-cased, cut at its first "."
    std::string ProgramPath;       // the program's folder
    std::string ProgramDir;        //
    std::string ParentPath;        // the folder above it
    std::string ParentDir;         //
    std::string ProgramDrive;      // "C:" or "\\server\share"
    std::string DataPath;          // ProgramPath + "DATA" (no "\")
    std::string CleanDataPath;     // DataPath + "\CLEAN"
    std::string UserDataPath;      // the user's application data + "\ORV\" + ProgramName + "\"
    std::string UserDocumentsPath; // the user's documents + "\ORV\" + ProgramName + "\"
    std::string DistrPath;         // ProgramPath + "DISTR\"
    std::string ReportFormsPath;   // ProgramPath + "FR\FRF\"
    std::string WorkingPath;       // ProgramPath
};

// The upper-cased name of a file without its folder and without anything
// from its first "." on; it names the program's registry key.
std::string ProgramNameOf(std::string_view fileName);

// Creates nothing; the user folders fall back as SysFolders describes.
TProgramPaths ComputeProgramPaths(std::string_view programFileName);

// The paths of the running program: those of its TProgramRun when there is
// one, else computed now from the program's own file.
TProgramPaths ProgramPaths();

} // namespace orv
