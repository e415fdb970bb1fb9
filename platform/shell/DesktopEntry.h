#pragma once

#include <filesystem>
#include <string>
#include <string_view>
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

// A program shortcut mirrored as an entry of the user's menu. `place` is the
// shortcut's path below the programs folder ("Group\Name.lnk"), compared
// without case; the entry's file is named after it, so that the same place
// finds it again. The entry is named as the link without ".lnk"; target and
// icon are Windows paths, and a target that does not run here gets no entry.
// Raises EWinError when the entry cannot be written.
void WriteShortcutMirror(std::string_view place, std::string_view target,
                         std::string_view arguments, std::string_view description,
                         std::string_view iconFile);
// Deletes the entry of the shortcut at `place`, when there is one.
void DeleteShortcutMirror(std::string_view place);

} // namespace orv
