#pragma once

#include <string>
#include <string_view>
#include <vector>

// The shell as the programs used it: opening documents, shell links and
// program shortcuts (mirrored into the Linux desktop's menu), program groups,
// silent deletion, folder icons, and the notice that file associations
// changed.
namespace orv {

// Opens a document (a Windows path, or a URL such as "mailto:...") with its
// associated application: the command of the setting "OpenCommand" (default
// "xdg-open") with the document appended as one more argument; a program that
// runs here is started itself. On
// failure shows "Ошибка при запуске приложения." and returns false.
bool ShellOpen(std::string_view document);

// Writes a shell link (target, arguments, description, icon file at index 0,
// the target's folder as working directory), creating the link's folder. A
// link in the programs folder whose target runs here is mirrored as a menu
// entry. False when it cannot be written.
bool CreateShellLink(std::string_view target, std::string_view arguments,
                     std::string_view description, std::string_view iconFile,
                     std::string_view linkFile);

// The programs folder (GetProgramsFolder)\group\name.lnk, described by its name.
bool CreateProgramShortcut(std::string_view group, std::string_view name, std::string_view target,
                           std::string_view arguments);
// Deletes the shortcut and its menu entry, then every folder above it that
// became empty, up to the programs folder.
void DeleteProgramShortcut(std::string_view group, std::string_view name);
std::vector<std::string> ProgramGroups();

// Deletes a file or a folder with all it holds, silently; false when it stays.
bool ShellDelete(std::string_view path);

// Gives a folder its icon through its desktop.ini, as the shell's folder
// settings did: the folder read-only, desktop.ini hidden and system.
bool SetFolderIcon(std::string_view folder, std::string_view iconFile);

// The shell is told that file associations changed. Nothing here listens,
// so the notice is only counted (tests and the installer's checks read it).
void NotifyAssociationsChanged();
int AssociationChangeNotices();

} // namespace orv
