#include "foundation/files/ShTools.h"

#include "foundation/files/FileTool.h"
#include "foundation/files/SysFolders.h"
#include "foundation/processes/ExecApi.h"
#include "foundation/processes/WinTools.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/machine/Drives.h"
#include "platform/machine/PathMapping.h"
#include "platform/processes/CommandLine.h"
#include "platform/registry/PrivateProfile.h"
#include "platform/registry/Registry.h"
#include "platform/shell/DesktopEntry.h"
#include "platform/shell/ShellFolders.h"
#include "platform/shell/ShellLink.h"
#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDefaultOpenCommand = "xdg-open";
// An opener that has not ended by then has handed the document over.
constexpr int kOpenWaitMs = 5000;

std::atomic<int> AssociationNotices{0};

std::string ParentPath(std::string_view path) {
    const auto slash = path.find_last_of('\\');
    return std::string(path.substr(0, slash == std::string_view::npos ? 0 : slash));
}

bool IsUrl(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2) {
        return false;
    }
    for (std::size_t i = 0; i < colon; ++i) {
        const char ch = text[i];
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
              (i > 0 && ((ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.')))) {
            return false;
        }
    }
    return true;
}

// A host program that can run here: executable, and no Windows program.
bool RunsHere(const fs::path& host) {
    struct stat info {};
    if (::stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        ::access(host.c_str(), X_OK) != 0) {
        return false;
    }
    std::ifstream file(host, std::ios::binary);
    char magic[2] = {};
    file.read(magic, 2);
    return !(magic[0] == 'M' && magic[1] == 'Z');
}

std::string OpenCommand() {
    try {
        const auto value =
            RegQueryValue(TRootKey::LocalMachine, kPlatformSettingsKey, "OpenCommand");
        if (value && value->IsString() && !value->Data.empty()) {
            return value->Data;
        }
    } catch (const EWinError&) {
    }
    return std::string(kDefaultOpenCommand);
}

// The open command stands in for the desktop's file associations: a bare
// program name is taken from the host's PATH only, so that a file of that name
// in the current folder (a medium, a download folder) never runs instead.
std::string OpenCommandLine() {
    const std::string command = OpenCommand();
    std::vector<std::string> words = SplitCommandLine(command);
    if (words.empty() || words.front().find_first_of("\\/:") != std::string::npos) {
        return command;
    }
    const auto program = FindOnHostPath(words.front());
    if (!program) {
        return command;
    }
    std::string line = QuoteArgument(program->string());
    for (std::size_t i = 1; i < words.size(); ++i) {
        line += " " + QuoteArgument(words[i]);
    }
    return line;
}

bool Open(std::string_view document) {
    std::string argument(document);
    if (!IsUrl(document)) {
        const fs::path host = HostPath(document);
        if (!fs::exists(host)) {
            return false;
        }
        if (RunsHere(host)) {
            int error = 0;
            return StartProcess(QuoteArgument(host.string()), false, &error) != 0;
        }
        argument = host.string();
    }
    int error = 0;
    const auto exitCode =
        RunProcessBriefly(OpenCommandLine() + " " + QuoteArgument(argument), kOpenWaitMs, &error);
    return exitCode ? *exitCode == 0 : error == kErrorSuccess;
}

// The menu entry's file is named after the shortcut's place in the programs
// folder, so that deleting the shortcut finds it again.
fs::path MirrorFile(std::string_view linkFile) {
    const std::string programs = UpperCase(GetProgramsFolder()) + "\\";
    const std::string link = UpperCase(linkFile);
    if (!link.starts_with(programs)) {
        return {};
    }
    std::uint64_t hash = 1469598103934665603ull;
    for (const char ch : link.substr(programs.size())) {
        hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    }
    char name[40];
    std::snprintf(name, sizeof name, "orv-%016llx.desktop", static_cast<unsigned long long>(hash));
    return UserApplicationsDir() / name;
}

void WriteMirror(std::string_view linkFile, const fs::path& target, std::string_view arguments,
                 std::string_view description, std::string_view iconFile) {
    const fs::path file = MirrorFile(linkFile);
    if (file.empty() || !RunsHere(target)) {
        return;
    }
    TDesktopEntry entry;
    std::string name = std::string(linkFile.substr(linkFile.find_last_of('\\') + 1));
    if (name.size() > 4 && SameText(name.substr(name.size() - 4), ".lnk")) {
        name.resize(name.size() - 4);
    }
    entry.Name = name;
    entry.Comment = std::string(description);
    entry.Command = {target.string()};
    if (auto rest = SplitCommandLine("x " + std::string(arguments)); rest.size() > 1) {
        entry.Command.insert(entry.Command.end(), rest.begin() + 1, rest.end());
    }
    entry.WorkingDir = target.parent_path();
    if (!iconFile.empty()) {
        entry.Icon = HostPath(iconFile);
    }
    fs::create_directories(file.parent_path());
    ReplaceFileAtomically(file, DesktopEntryText(entry));
}

// Group and shortcut names come from a distribution's description: a ".."
// among their parts would put a shortcut, or delete folders, outside the
// programs folder.
bool ClimbsOut(std::string_view relative) {
    std::size_t start = 0;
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
        opened = Open(document);
    } catch (const EWinError&) {
    } catch (const fs::filesystem_error&) {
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
        link.WorkingDir = ParentPath(link.Target);
        link.IconLocation = std::string(iconFile);
        link.Description = std::string(description);
        if (const auto info = FileInfo(link.Target)) {
            link.FileAttributes = info->Attributes;
            link.FileSize = info->Size;
            link.Created = info->Created;
            link.LastAccess = info->LastAccess;
            link.LastWrite = info->LastWrite;
        }
        if (link.Target[1] == ':') {
            link.DriveType = DriveType(link.Target.substr(0, 2));
            if (link.DriveType == TDriveType::Remote) {
                link.NetName = NetworkConnection(link.Target[0]);
            }
        }
        const std::string linkPath = FullWindowsPath(linkFile);
        const fs::path host = HostPath(linkPath);
        fs::create_directories(host.parent_path());
        ReplaceFileAtomically(host, ShellLinkBytes(link));
        WriteMirror(linkPath, HostPath(link.Target), arguments, description, iconFile);
        return true;
    } catch (const EWinError&) {
    } catch (const fs::filesystem_error&) {
    }
    return false;
}

bool CreateProgramShortcut(std::string_view group, std::string_view name, std::string_view target,
                           std::string_view arguments) {
    const std::string link = ShortcutFile(group, name);
    return !link.empty() && CreateShellLink(target, arguments, name, "", link);
}

void DeleteProgramShortcut(std::string_view group, std::string_view name) {
    const std::string link = ShortcutFile(group, name);
    if (link.empty()) {
        return;
    }
    try {
        if (FileExists(link)) {
            DeleteFile(link);
        }
        if (const fs::path mirror = MirrorFile(link); !mirror.empty()) {
            std::error_code ignored;
            fs::remove(mirror, ignored);
        }
        const std::string programs = GetProgramsFolder();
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
        const fs::path host = HostPath(path);
        // A folder goes through the tree deletion, which never takes a drive,
        // a share or the machine itself; a link goes itself, never its target.
        if (const auto info = FileInfo(path)) {
            if (info->IsDirectory() && !(info->Attributes & kAttrReparsePoint)) {
                DeleteDirectory(path, true, true, true);
            } else {
                try {
                    if (!(info->Attributes & kAttrReparsePoint)) {
                        SetFileAttributes(path, kAttrNormal);
                    }
                    DeleteFile(path);
                } catch (const EWinError&) {
                    // Silently, as the shell was asked to; the result tells.
                }
            }
        }
        std::error_code error;
        return !fs::exists(fs::symlink_status(host, error));
    } catch (const EWinError&) {
        return false;
    }
}

bool SetFolderIcon(std::string_view folder, std::string_view iconFile) {
    try {
        const std::string ini = std::string(folder) + "\\desktop.ini";
        if (FileExists(ini)) {
            SetFileAttributes(ini, kAttrNormal);
        }
        WriteProfileString(ini, ".ShellClassInfo", "IconFile", iconFile);
        WriteProfileString(ini, ".ShellClassInfo", "IconIndex", "0");
        WriteProfileString(ini, ".ShellClassInfo", "IconResource", std::string(iconFile) + ",0");
        SetFileAttributes(ini, kAttrHidden | kAttrSystem);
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
