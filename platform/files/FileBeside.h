#pragma once

#include "platform/files/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// A file written beside its target (in the same folder) and renamed over it
// once complete. Every writer of the family names it by one pattern,
//
//     "." + the target's name + "." + 16 hexadecimal digits + ".part~"
//
// (8 random digits and 8 that check the name before them, so that a file of
// the user's that merely looks alike is never taken for one), and holds a
// lock on it for as long as the name exists: an advisory lock of the open
// file description, on a byte far beyond any content and apart from the
// share-mode records, which the system drops the moment the writer's
// descriptor closes, however the writer ends (killed, crashed, its computer
// restarted). A file of the pattern that nobody holds is a leftover of a dead
// run, and the next operation removes it.
//
// Why a lock and not the writer's process number in the name: numbers are
// reused, and one written by another computer on a shared folder means
// nothing here; the start time that would tell a reused number apart is not
// visible there either. A lock is released exactly when its holder is gone,
// on local disks and on network file systems that carry locks alike. Where a
// file system takes no locks, nothing is removed: keeping a dead part costs
// less than removing a live one.
//
// The writer makes the name, then locks the file, then checks that the name
// is still its file (a clean-up may have taken it in between: a new name is
// made then). The clean-up locks first and removes while it holds the lock,
// so that the two can never both win.
namespace orv {

// A new empty file beside `target`, open for writing through `Fd`, which
// holds the lock: it stays a live part until `Fd` is closed. It has the Unix
// permission bits `permissions` less the umask.
struct TFileBeside {
    TFileDescriptor Fd;
    std::filesystem::path Path;
};
TFileBeside CreateFileBeside(const std::filesystem::path& target, std::uint32_t permissions = 0666);

// The same for a target named by its Windows path; `Path` is the part's
// Windows path, for the file functions that take one.
struct TWinFileBeside {
    TFileDescriptor Fd;
    std::string Path;
};
TWinFileBeside CreateWinFileBeside(std::string_view target, std::uint32_t permissions = 0666);

// Whether a file name follows the pattern, check digits included.
bool IsFileBesideName(std::string_view name);

// Removes the files of the pattern that no live writer holds from `dir`, and
// from the folders below it when `subfolders` is set (links are neither
// followed nor removed). A missing folder has none; anything that cannot be
// looked at or removed is left. Returns how many were removed.
std::size_t RemoveDeadFilesBeside(const std::filesystem::path& dir, bool subfolders);
// The same for a folder named by its Windows path.
std::size_t RemoveDeadWinFilesBeside(std::string_view dir, bool subfolders);

} // namespace orv
