/*
 * Maps a name stored in a backup archive to the file it goes back to. Slashes become backslashes
 * first. A name with a doubled backslash or a colon counts as a full path and must split into a
 * drive or UNC root; any other name goes below the installation folder. The rest then passes
 * through MemberRelPath, which must give a non-empty file path.
 */
#include "installer/engine/backup/RestoreTarget.h"

#include "foundation/files/UniSysUtils.h"
#include "installer/engine/archives/MemberPath.h"

#include <algorithm>

namespace orv {

namespace {

bool IsDriveLetter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// The drive ("C:\") or UNC share ("\\server\share\") a full path starts with,
// and the rest; nothing for any other start.
std::optional<std::pair<std::string, std::string>> SplitRoot(const std::string& name) {
    // The length must exceed 3, so a bare "C:\" has no file part: "C:\dir\a.txt" splits into "C:\"
    // and "dir\a.txt".
    if (name.size() > 3 && IsDriveLetter(name[0]) && name[1] == ':' && name[2] == '\\')
        return std::pair{name.substr(0, 3), name.substr(3)};
    if (!name.starts_with("\\\\"))
        return std::nullopt;
    // Both the server name and the share name must be non-empty: "\\srv\share\a" gives the root
    // "\\srv\share\" and the rest "a".
    const std::size_t server = name.find('\\', 2);
    if (server == std::string::npos || server == 2)
        return std::nullopt;
    const std::size_t share = name.find('\\', server + 1);
    if (share == std::string::npos || share == server + 1)
        return std::nullopt;
    const std::string root = name.substr(0, share + 1);
    // A colon in the root is refused: "\\?\C:\x" would give the root "\\?\C:\".
    if (root.find(':') != std::string::npos)
        return std::nullopt;
    return std::pair{root, name.substr(share + 1)};
}

} // namespace

std::optional<std::string> RestoreTarget(std::string_view storedName, std::string_view installDir) {
    std::string name(storedName);
    std::replace(name.begin(), name.end(), '/', '\\');
    // A relative name with a doubled backslash or a stream colon also lands here, fails SplitRoot
    // and is refused.
    const bool fullPath =
        name.find("\\\\") != std::string::npos || name.find(':') != std::string::npos;
    std::string root = IncludeTrailingBackslash(installDir);
    std::string rest = name;
    if (fullPath) {
        const auto split = SplitRoot(name);
        if (!split)
            return std::nullopt;
        root = split->first;
        rest = split->second;
    }
    const auto path = MemberRelPath(rest);
    // Folder entries and names that reduce to nothing have no file to restore.
    if (!path || path->IsDirectory || path->RelPath.empty())
        return std::nullopt;
    return root + path->RelPath;
}

} // namespace orv
