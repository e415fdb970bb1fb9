/*
 * Wraps the shell services the programs use on top of the platform's file, link and desktop-entry
 * layers. ShortcutFile builds a program shortcut's file from a group and a name and refuses ".."
 * parts. CreateShellLink writes the .lnk, and also a desktop menu entry when MirrorPlace finds it
 * under the programs folder. DeleteProgramShortcut removes both and prunes the folders it emptied.
 * The entry points catch EWinError and report failure through their result, and the association
 * notice only bumps a process-wide atomic counter.
 */
#include "foundation/files/ShTools.h"

#include "foundation/files/FileTool.h"
#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/processes/WinTools.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/machine/Drives.h"
#include "platform/machine/PathMapping.h"
#include "platform/registry/PrivateProfile.h"
#include "platform/shell/DesktopEntry.h"
#include "platform/shell/ShellLink.h"
#include "platform/shell/ShellOpen.h"
#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"

#include <algorithm>
#include <atomic>

namespace orv {

namespace {

// Atomic so that notices from any thread are counted without a lock. AssociationChangeNotices
// reads it back.
std::atomic<int> AssociationNotices{0};

std::string ParentPath(std::string_view path) {
    // Only "\" separates here: "C:\a\b.lnk" gives "C:\a", and a name without one gives "".
    const auto slash = path.find_last_of('\\');
    return std::string(path.substr(0, slash == std::string_view::npos ? 0 : slash));
}

// The shortcut's path below the programs folder, which names its menu entry;
// empty for a link elsewhere, which gets none.
std::string MirrorPlace(std::string_view linkFile) {
    const std::string programs = GetProgramsFolder() + "\\";
    // A link equal to the folder plus "\" has no name below it and is refused as well. Example:
    // with programs folder "C:\P", "C:\P\Grp\App.lnk" gives "Grp\App.lnk".
    if (linkFile.size() <= programs.size() ||
        !SameText(linkFile.substr(0, programs.size()), programs)) {
        return {};
    }
    return std::string(linkFile.substr(programs.size()));
}

// Group and shortcut names come from a distribution's description: a ".."
// among their parts would put a shortcut, or delete folders, outside the
// programs folder.
bool ClimbsOut(std::string_view relative) {
    std::size_t start = 0;
    // Parts are split on both "\" and "/". The loop runs until start passes the size, so a
    // trailing part is checked too. "a\..\b" and "a/.." climb out; "a..b" and "..." do not.
    while (start <= relative.size()) {
        const std::size_t end = std::min(relative.find_first_of("\\/", start), relative.size());
        if (relative.substr(start, end - start) == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Empty for names that would leave the programs folder.
std::string ShortcutFile(std::string_view group, std::string_view name) {
    if (ClimbsOut(group) || ClimbsOut(name)) {
        return {};
    }
    std::string file = GetProgramsFolder();
    file += '\\';
    file += group;
    file += '\\';
    file += name;
    file += ".lnk";
    return file;
}

} // namespace

bool ShellOpen(std::string_view document) {
    bool opened = false;
    try {
        // An EWinError from the opener counts as not opened, so the user sees the same message for
        // either kind of failure.
        opened = OpenDocument(document);
    } catch (const EWinError&) {
    }
    if (!opened) {
        ShowMessageBox(EMessageKind::Error, "Ошибка при запуске приложения.");
    }
    return opened;
}

bool CreateShellLink(std::string_view target, std::string_view arguments,
                     std::string_view description, std::string_view iconFile,
                     std::string_view linkFile) {
    try {
        TShellLink link;
        link.Target = FullWindowsPath(target);
        link.Arguments = std::string(arguments);
        // The working directory is the folder of the already expanded target.
        link.WorkingDir = ParentPath(link.Target);
        link.IconLocation = std::string(iconFile);
        link.Description = std::string(description);
        // A missing target still gets a link, only without the copied file data.
        if (const auto info = FileInfo(link.Target)) {
            link.FileAttributes = info->Attributes;
            link.FileSize = info->Size;
            link.Created = info->Created;
            link.LastAccess = info->LastAccess;
            link.LastWrite = info->LastWrite;
        }
        // Drive type, and for a remote drive the share it is connected to, are recorded only for
        // drive-letter targets; UNC targets get neither.
        if (link.Target[1] == ':') {
            link.DriveType = DriveType(link.Target.substr(0, 2));
            if (link.DriveType == TDriveType::Remote) {
                link.NetName = NetworkConnection(link.Target[0]);
            }
        }
        const std::string linkPath = FullWindowsPath(linkFile);
        // The link's folder is created before the write.
        ForceDirectories(ParentPath(linkPath));
        WriteFileAtomically(linkPath, ShellLinkBytes(link));
        // Only links under the programs folder get a menu entry. The entry receives the expanded
        // target but the arguments, description and icon as passed.
        if (const std::string place = MirrorPlace(linkPath); !place.empty()) {
            WriteShortcutMirror(place, link.Target, arguments, description, iconFile);
        }
        return true;
    } catch (const EWinError&) {
    }
    return false;
}

bool CreateProgramShortcut(std::string_view group, std::string_view name, std::string_view target,
                           std::string_view arguments) {
    const std::string link = ShortcutFile(group, name);
    // The name doubles as the link's description and no icon file is given. A refused name fails
    // without touching the disk.
    return !link.empty() && CreateShellLink(target, arguments, name, "", link);
}

void DeleteProgramShortcut(std::string_view group, std::string_view name) {
    const std::string link = ShortcutFile(group, name);
    if (link.empty()) {
        return;
    }
    try {
        // A missing link file is no error, and its menu entry is still removed.
        if (FileExists(link)) {
            DeleteFile(link);
        }
        if (const std::string place = MirrorPlace(link); !place.empty()) {
            DeleteShortcutMirror(place);
        }
        const std::string programs = GetProgramsFolder();
        // Walks upward from the shortcut's folder while it lies strictly inside the programs
        // folder, so the programs folder itself is never removed. Example: for
        // programs\A\B\App.lnk it tries B, then A, and stops at the first folder that is missing
        // or still holds entries.
        for (std::string folder = ParentPath(link);
             folder.size() > programs.size() &&
             SameText(folder.substr(0, programs.size()), programs);
             folder = ParentPath(folder)) {
            if (!DirectoryExists(folder) || !FindFiles(folder + "\\*").empty()) {
                break;
            }
            RemoveDirectory(folder);
        }
    } catch (const EWinError&) {
    }
}

std::vector<std::string> ProgramGroups() {
    std::vector<std::string> groups;
    try {
        // Only direct subfolders count as groups; plain files are skipped. An error leaves the
        // list empty.
        for (const auto& entry : FindFiles(GetProgramsFolder() + "\\*")) {
            if (entry.IsDirectory()) {
                groups.push_back(entry.Name);
            }
        }
    } catch (const EWinError&) {
    }
    return groups;
}

bool ShellDelete(std::string_view path) {
    try {
        // A folder goes through the tree deletion, which never takes a drive,
        // a share or the machine itself; a link goes itself, never its target.
        if (const auto info = FileInfo(path)) {
            // A reparse point goes to the file branch even when it reports itself as a directory,
            // so the tree deletion never walks into its target.
            if (info->IsDirectory() && !(info->Attributes & kAttrReparsePoint)) {
                DeleteDirectory(path, true, true, true);
            } else {
                try {
                    // A plain file's attributes are reset to normal so that a read-only file can
                    // be deleted; a reparse point keeps its attributes.
                    if (!(info->Attributes & kAttrReparsePoint)) {
                        SetFileAttributes(path, kAttrNormal);
                    }
                    DeleteFile(path);
                } catch (const EWinError&) {
                    // Silently, as the shell was asked to; the result tells.
                }
            }
        }
        // Success means the path is gone afterwards, so a path that never existed also gives true.
        return FileAttributes(path) == kInvalidAttributes;
    } catch (const EWinError&) {
        return false;
    }
}

bool SetFolderIcon(std::string_view folder, std::string_view iconFile) {
    try {
        const std::string ini = std::string(folder) + "\\desktop.ini";
        // Attributes left on an existing desktop.ini by an earlier call are reset before the
        // profile writes rewrite it.
        if (FileExists(ini)) {
            SetFileAttributes(ini, kAttrNormal);
        }
        WriteProfileString(ini, ".ShellClassInfo", "IconFile", iconFile);
        WriteProfileString(ini, ".ShellClassInfo", "IconIndex", "0");
        WriteProfileString(ini, ".ShellClassInfo", "IconResource", std::string(iconFile) + ",0");
        // Hidden and system are set only after all three keys have been written.
        SetFileAttributes(ini, kAttrHidden | kAttrSystem);
        // The directory bit is masked out of the folder's current attributes, and read-only is
        // added to the rest.
        SetFileAttributes(folder, (FileAttributes(folder) & ~kAttrDirectory) | kAttrReadOnly);
        return true;
    } catch (const EWinError&) {
        return false;
    }
}

void NotifyAssociationsChanged() {
    ++AssociationNotices;
}

int AssociationChangeNotices() {
    return AssociationNotices;
}

} // namespace orv
