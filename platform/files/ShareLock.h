#pragma once

#include <filesystem>
#include <functional>
#include <optional>

// Share modes between our processes. Every open through TWinFile records on
// the file, as advisory byte-range locks of its own open file description,
// what it does (read, write) and what it denies the others; a new open that
// would do what an existing one denies, or deny what an existing one does,
// fails with a sharing violation, as on Windows. The check and the record are
// made under a gate lock, so two opens at once cannot both slip through.
namespace orv {

enum TFileAccess : unsigned {
    kAccessRead = 1,
    kAccessWrite = 2,
    kAccessDelete = 4, // deleting or renaming the file
};

enum TFileShare : unsigned {
    kShareNone = 0,
    kShareRead = 1,
    kShareWrite = 2,
    kShareDelete = 4,
};

class TShareLock {
public:
    TShareLock() = default;
    // Claims the share mode for the open file `fd`. Raises EWinError: sharing
    // violation when another open of the file conflicts, or the host's error
    // when the records cannot be taken (never an open without them). Nothing
    // when the file was deleted after being opened by its name and before
    // being claimed: the caller opens the name again.
    static std::optional<TShareLock> Claim(int fd, unsigned access, unsigned share);
    TShareLock(TShareLock&& other) noexcept;
    TShareLock& operator=(TShareLock&& other) noexcept;
    TShareLock(const TShareLock&) = delete;
    TShareLock& operator=(const TShareLock&) = delete;
    ~TShareLock();

private:
    explicit TShareLock(int lockFd) : LockFd(lockFd) {}

    int LockFd = -1;
};

// Whether an open of the host file by one of our processes denies `access`.
bool IsDeniedByOpenFiles(const std::filesystem::path& host, unsigned access);

// Runs `remove` (which unlinks or renames the host file away) while no open of
// the file can be claimed, unless an open of it by one of our processes denies
// `access`; false then. A link is removed without looking at its target.
bool RemoveUnlessDenied(const std::filesystem::path& host, unsigned access,
                        const std::function<void()>& remove);

// A running program cannot be opened for writing (the system says so), which
// Windows reported as the file being in use.
bool IsRunningProgram(const std::filesystem::path& host);

} // namespace orv
