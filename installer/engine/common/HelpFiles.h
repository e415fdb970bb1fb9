#pragma once

#include <string>
#include <string_view>

// The family's help files: beside the program, else in the COMMON folder
// beside the program's folder.
namespace orv {

// The program's folder + the name when that file exists, else the COMMON
// folder beside it + the name.
std::string FindHelpFile(std::string_view fileName);

// The two help files of the installer, named by the language (section
// "HelpFile", keys "OrvTools" and "OrvBar").
struct THelpFiles {
    std::string OrvTools;
    std::string OrvBar;
};
THelpFiles ResolveHelpFiles();

// Registers an existing help file for the help viewer: a file on a network
// path joins the viewer's list of allowed places ("file://" + file and the
// file itself), and with `registerFolder` its folder is recorded under the
// file's name unless the recorded folder holds the file already. Raises
// EOrvError "%s (%d)" when the list cannot be written back.
void RegisterHelpFile(std::string_view fileName, bool registerFolder);

} // namespace orv
