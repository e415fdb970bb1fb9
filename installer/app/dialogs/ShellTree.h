#pragma once

#include <string>
#include <string_view>
#include <vector>

// The folder tree of the emulated machine as the shell shows it: the desktop
// above the computer (its drives) and the network (its servers and shares),
// and below every drive or share its folders.
namespace orv {

enum class TShellRoot { Desktop, Computer, Network };

struct TShellFolder {
    std::string Name;
    // A Windows path; for the desktop, the computer, the network and a server
    // the shell's own name ("::Desktop", "::Computer", "::Network",
    // "\\server"), which no file operation takes.
    std::string Path;
    bool FileSystem = true; // the path names a folder of the file system
};

TShellFolder ShellRootFolder(TShellRoot root);
// The folders below one, in name order without case; none for a folder that
// cannot be read.
std::vector<TShellFolder> ShellChildFolders(const TShellFolder& folder);

// The folder itself when it exists, else its nearest existing parent; empty
// when none exists.
std::string NearestExistingFolder(std::string_view dir);

// The paths from the root down to `dir` (the root's own path first), each a
// child of the one before; only the root when the tree does not hold `dir`.
std::vector<std::string> ShellFolderSteps(TShellRoot root, std::string_view dir);

// The names of the files in `dir` that match `mask` (all with an empty mask);
// none for a folder that cannot be read.
std::vector<std::string> FolderFiles(std::string_view dir, std::string_view mask);

} // namespace orv
