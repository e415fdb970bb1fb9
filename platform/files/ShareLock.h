#pragma once

#include <filesystem>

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
    // Claims the share mode for the open file `fd`. Raises EWinError (sharing
    // violation) when another open of the file conflicts. A file we may not
    // read cannot carry the records, and is then opened without them.
    TShareLock(int fd, unsigned access, unsigned share);
    TShareLock(TShareLock&& other) noexcept;
    TShareLock& operator=(TShareLock&& other) noexcept;
    TShareLock(const TShareLock&) = delete;
    TShareLock& operator=(const TShareLock&) = delete;
    ~TShareLock();

private:
    int LockFd = -1;
};

// Whether an open of the host file by one of our processes denies `access`.
bool IsDeniedByOpenFiles(const std::filesystem::path& host, unsigned access);

// A running program cannot be opened for writing (the system says so), which
// Windows reported as the file being in use.
bool IsRunningProgram(const std::filesystem::path& host);

} // namespace orv
