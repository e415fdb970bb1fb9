#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The freedesktop menu entry that mirrors a program shortcut, so that the
// shortcut also shows in the Linux desktop's menu.
namespace orv {

struct TDesktopEntry {
    std::string Name;
    std::string Comment;
    std::vector<std::string> Command; // the program's host path, then its arguments
    std::filesystem::path WorkingDir;
    std::filesystem::path Icon;
};

// The text of the ".desktop" file. Every argument is quoted by the format's
// rules, so each reaches the program as it stands and none is read as a
// field code.
std::string DesktopEntryText(const TDesktopEntry& entry);

// The folder of the user's menu entries: $XDG_DATA_HOME/applications.
std::filesystem::path UserApplicationsDir();

} // namespace orv
