/*
 * Models the dialog's folder tree. There are three virtual roots with "::" paths: drive letters
 * sit under Computer, and servers with their shares from the drive table sit under Network. Real
 * subfolders hang below any file-system path. ShellChildFolders expands one node. ShellFolderSteps
 * walks from a root towards a target and returns the path of each node to open. FolderFiles lists
 * a folder's files. Read errors give empty lists.
 */
#include "installer/app/dialogs/ShellTree.h"

#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "installer/app/dialogs/SelectDirectory.h"
#include "platform/files/Files.h"
#include "platform/machine/Drives.h"
#include "platform/text/TextCase.h"

#include <algorithm>
#include <set>

namespace orv {

namespace {

// The "::" paths cannot name files, so comparing a path against them tells the virtual nodes
// apart.
constexpr std::string_view kDesktopPath = "::Desktop";
constexpr std::string_view kComputerPath = "::Computer";
constexpr std::string_view kNetworkPath = "::Network";

std::vector<TShellFolder> Drives() {
    std::vector<TShellFolder> drives;
    const std::uint32_t mask = LogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if ((mask & (1u << i)) == 0)
            continue;
        const std::string root = std::string(1, static_cast<char>('A' + i)) + ":\\";
        const std::string share = NetworkConnection(static_cast<char>('A' + i));
        drives.push_back({share.empty() ? root : root + " (" + share + ")", root, true});
    }
    return drives;
}

std::string ServerOf(std::string_view unc) {
    // The search starts at 2 to skip the leading "\\". "\\srv\docs" gives "\\srv"; with no further
    // backslash, npos keeps the whole string.
    const std::size_t end = unc.find('\\', 2);
    return std::string(unc.substr(0, end));
}

std::vector<TShellFolder> Servers() {
    // The set orders the servers by TextLess and keeps one entry per server.
    std::set<std::string, TextLess> names;
    for (const auto& [unc, host] : CurrentDrives()->Shares)
        names.insert(ServerOf(unc));
    std::vector<TShellFolder> servers;
    for (const std::string& name : names)
        servers.push_back({name.substr(2), name, false});
    return servers;
}

std::vector<TShellFolder> Shares(std::string_view server) {
    std::vector<TShellFolder> shares;
    for (const auto& [unc, host] : CurrentDrives()->Shares)
        if (SameText(ServerOf(unc), server))
            shares.push_back({unc.substr(server.size() + 1), unc, true});
    std::sort(shares.begin(), shares.end(), [](const TShellFolder& a, const TShellFolder& b) {
        return TextLess()(a.Name, b.Name);
    });
    return shares;
}

std::vector<TShellFolder> SubFolders(std::string_view dir) {
    std::vector<TShellFolder> folders;
    try {
        for (const TFileInfo& info : FindFiles(IncludeTrailingBackslash(dir) + "*"))
            if (info.IsDirectory())
                folders.push_back({info.Name, IncludeTrailingBackslash(dir) + info.Name, true});
    } catch (const std::exception&) {
        // A folder that went away or cannot be read shows as empty.
    }
    return folders;
}

bool IsBelow(std::string_view dir, std::string_view folder) {
    // Both sides get a trailing backslash, so "C:\Tools" is not taken to lie below "C:\Tool".
    // Upper-casing makes the test ignore case.
    const std::string prefix = UpperCase(IncludeTrailingBackslash(folder));
    const std::string path = UpperCase(IncludeTrailingBackslash(dir));
    return path.starts_with(prefix);
}

// Whether the target lies in the folder or below it.
bool Holds(const TShellFolder& folder, std::string_view target) {
    // Real folders and UNC paths hold the target by path prefix.
    if (folder.FileSystem || folder.Path.starts_with("\\\\"))
        return IsBelow(target, folder.Path);
    // Computer holds any path with a drive letter.
    if (folder.Path == kComputerPath)
        return target.size() >= 2 && target[1] == ':';
    if (folder.Path == kNetworkPath)
        return target.starts_with("\\\\");
    // Desktop holds everything. Among its children Documents is tested first, so a target inside
    // Documents is reached through it.
    return true;
}

} // namespace

TShellFolder ShellRootFolder(TShellRoot root) {
    switch (root) {
    case TShellRoot::Desktop:
        return {LangGetText(kSelectDirectorySection, "Desktop", "Рабочий стол"),
                std::string(kDesktopPath), false};
    case TShellRoot::Computer:
        return {LangGetText(kSelectDirectorySection, "Computer", "Мой компьютер"),
                std::string(kComputerPath), false};
    case TShellRoot::Network:
        // Network leaves the switch so that the function returns a node even for a value outside
        // the enum.
        break;
    }
    return {LangGetText(kSelectDirectorySection, "Network", "Сетевое окружение"),
            std::string(kNetworkPath), false};
}

std::vector<TShellFolder> ShellChildFolders(const TShellFolder& folder) {
    if (folder.FileSystem)
        return SubFolders(folder.Path);
    if (folder.Path == kDesktopPath) {
        std::vector<TShellFolder> children;
        const std::string documents = GetUserDocumentsDir();
        if (DirectoryExists(documents))
            children.push_back({ExtractFileName(documents), documents, true});
        children.push_back(ShellRootFolder(TShellRoot::Computer));
        children.push_back(ShellRootFolder(TShellRoot::Network));
        return children;
    }
    if (folder.Path == kComputerPath)
        return Drives();
    if (folder.Path == kNetworkPath)
        return Servers();
    // Any other virtual node is a server path such as "\\srv".
    return Shares(folder.Path);
}

std::string NearestExistingFolder(std::string_view dir) {
    std::string folder = ExcludeTrailingBackslash(dir);
    // The loop climbs until it finds a folder that exists. It gives up with empty when
    // ExtractFileDir makes no progress, as with "Q:" on a missing drive.
    while (!folder.empty() && !DirectoryExists(folder)) {
        std::string parent = ExtractFileDir(folder);
        if (parent.empty() || SameText(ExcludeTrailingBackslash(parent), folder))
            return {};
        folder = ExcludeTrailingBackslash(parent);
    }
    return folder;
}

std::vector<std::string> ShellFolderSteps(TShellRoot root, std::string_view dir) {
    TShellFolder folder = ShellRootFolder(root);
    std::vector<std::string> steps{folder.Path};
    const std::string target = NearestExistingFolder(dir);
    if (target.empty())
        return steps;
    // Each step takes the child that holds the target; virtual folders hold
    // what lies below any of their children.
    for (;;) {
        // The walk ends at a file-system node equal to the target, ignoring case and the trailing
        // backslash.
        if (folder.FileSystem &&
            SameText(ExcludeTrailingBackslash(folder.Path), ExcludeTrailingBackslash(target)))
            return steps;
        const std::vector<TShellFolder> children = ShellChildFolders(folder);
        const auto next = std::find_if(children.begin(), children.end(),
                                       [&](const auto& child) { return Holds(child, target); });
        // When no child holds the target, the steps found so far are returned. Every step goes one
        // level deeper, so the loop ends.
        if (next == children.end())
            return steps;
        folder = *next;
        steps.push_back(folder.Path);
    }
}

// An empty mask lists every file. Directories are left out because they appear in the tree.
std::vector<std::string> FolderFiles(std::string_view dir, std::string_view mask) {
    std::vector<std::string> names;
    try {
        for (const TFileInfo& info :
             FindFiles(IncludeTrailingBackslash(dir) + std::string(mask.empty() ? "*" : mask)))
            if (!info.IsDirectory())
                names.push_back(info.Name);
    } catch (const std::exception&) {
        // A folder that cannot be read lists no files.
    }
    return names;
}

} // namespace orv
