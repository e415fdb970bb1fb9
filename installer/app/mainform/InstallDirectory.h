#pragma once

#include <string>
#include <string_view>

// The installation directory as the main window shows it: a drive ("C:") in
// the drive list and the rest in the edit, or a UNC path whole in the edit;
// completing a remembered base with a product's sub-directory and stripping
// it again for the remembered drives.
namespace orv {

struct TShownDirectory {
    std::string Drive; // the first two characters, empty for a UNC path
    std::string Path;  // the rest (at most 260 characters), or the UNC path
    bool Unc = false;
};

bool IsUncPath(std::string_view path);

// The edit's text alone when it is a UNC path, else the drive before it.
std::string FullInstallDirectory(std::string_view drive, std::string_view path);

// The directory without its trailing delimiter, split for the controls.
TShownDirectory SplitShownDirectory(std::string_view dir);

// Appends the sub-directory's components that the base does not hold yet:
// D:\Apps with \ORV\Prog gives D:\Apps\ORV\Prog, D:\ORV gives D:\ORV\Prog.
std::string CompleteBaseDirectory(std::string_view base, std::string_view subDir);

// The folder a browse dialog starts in: the directory, or the nearest
// existing parent, never above its first component.
std::string BrowseStartDirectory(std::string_view dir);

// The directory proposed in installation mode: the remembered base ORVDriveEx
// with DefaultDir, or else ORVDrive (default "C:") with DefaultInstallDir.
std::string ProposedInstallDirectory(std::string_view orvDriveEx, std::string_view orvDrive,
                                     std::string_view defaultDir,
                                     std::string_view defaultInstallDir);

} // namespace orv
