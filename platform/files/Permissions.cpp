/*
 * Opens a host directory tree to its group by adding group read and write bits, plus group execute
 * for directories and owner-executable files; symbolic links are skipped. Also reports a file's
 * rwx permission bits.
 */
#include "platform/files/Permissions.h"

#include "platform/machine/PathMapping.h"
#include "platform/system/WinError.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace orv {

namespace {

namespace fs = std::filesystem;

void Grant(const fs::path& path, const fs::file_status& status) {
    // Bits are only added: 0700 becomes 0770 and 0644 becomes 0664.
    fs::perms add = fs::perms::group_read | fs::perms::group_write;
    if (fs::is_directory(status) ||
        (status.permissions() & fs::perms::owner_exec) != fs::perms::none)
        add |= fs::perms::group_exec;
    std::error_code error;
    fs::permissions(path, add, fs::perm_options::add | fs::perm_options::nofollow, error);
    if (error)
        RaiseHostError(error.value());
}

} // namespace

void GrantGroupWriteAccess(std::string_view dir) {
    const fs::path root = HostPath(dir);
    std::error_code error;
    Grant(root, fs::symlink_status(root, error));
    if (error)
        RaiseHostError(error.value());
    // Stops at the first error and raises it; links inside the tree are neither followed nor
    // changed.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        if (error)
            break;
        if (!fs::is_symlink(status))
            Grant(it->path(), status);
    }
    if (error)
        RaiseHostError(error.value());
}

std::uint32_t FilePermissions(std::string_view path) {
    struct stat status {};
    if (::stat(HostPath(path).c_str(), &status) != 0)
        RaiseHostError(errno);
    // Only the rwx bits are kept, after following links.
    return status.st_mode & 0777;
}

} // namespace orv
