#pragma once

#include <string>
#include <string_view>

// The installer's own records of an installation in "orv.ini" and its copy
// "orv.cfg": section = the section name, keys "InstallPath", "ProductID",
// "Distr" and "Version".
namespace orv {

// The product section itself, or it followed by 1, 2, ...: the first whose
// section in "orv.ini" is missing, has no "InstallPath", names a directory
// that is gone, or names this installation directory (without case).
std::string ChooseSectionName(std::string_view productSection, std::string_view installDir);

// Writes the section into "orv.ini" and then "orv.cfg" (made first when it is
// missing). Raises ESystemError when a file cannot be written; the engine
// reports that as a warning.
void WriteInstalledProgramRecord(std::string_view sectionName, std::string_view installDir,
                                 std::string_view productSection, std::string_view version);
// Erases the section from both files; raises like writing.
void EraseInstalledProgramRecord(std::string_view sectionName);

} // namespace orv
