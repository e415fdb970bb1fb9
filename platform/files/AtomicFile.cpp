/*
 * Replaces a file by writing a live part created beside the target, flushing it, renaming it over
 * the target and syncing the directory. UpdateFileLocked wraps this in an exclusive flock, on a
 * lock file or on the target itself, and passes the current content to the caller's change. Files
 * are opened through OpenRegularFile and read with ReadToEnd; failures are raised through
 * RaiseHostError.
 */
#include "platform/files/AtomicFile.h"

#include "platform/files/FileDescriptor.h"
#include "platform/system/WinError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace orv {

namespace {

constexpr const char* kDosAttributes = "user.DOSATTRIB";

// A value longer than 64 bytes, or an empty value, is not copied.
void CopyDosAttributes(const std::filesystem::path& from, int toFd) {
    char value[64];
    const ssize_t size = ::getxattr(from.c_str(), kDosAttributes, value, sizeof value);
    if (size > 0)
        ::fsetxattr(toFd, kDosAttributes, value, static_cast<std::size_t>(size), 0);
}

// Retries only when a signal interrupts the wait; any other flock failure is raised.
void Lock(int fd) {
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR)
            RaiseHostError(errno);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

// An open failure is ignored, and so is a failed fsync.
void SyncDirectory(const std::filesystem::path& dir) {
    const TFileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid())
        ::fsync(fd.Get());
}

// A missing file gives nothing; any other open failure is raised.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    const TFileDescriptor fd(OpenRegularFile(path, O_RDONLY));
    if (!fd.Valid()) {
        if (errno == ENOENT)
            return std::nullopt;
        RaiseHostError(errno);
    }
    return ReadToEnd(fd.Get());
}

void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view content,
                           std::optional<unsigned> permissions) {
    // The part keeps its writer lock until its descriptor closes when `temp` leaves scope, which
    // is after the rename or unlink, so a clean-up never takes it as dead.
    const TFileBeside temp = CreateFileBeside(path);
    try {
        struct stat old {};
        const bool existed = ::stat(path.c_str(), &old) == 0;
        // With neither explicit permissions nor an old file, the part keeps the mode it was
        // created with.
        if (existed)
            CopyDosAttributes(path, temp.Fd.Get());
        // Set before any byte is written, so a secret is never readable by others.
        if (permissions)
            ::fchmod(temp.Fd.Get(), static_cast<mode_t>(*permissions & 07777));
        else if (existed)
            ::fchmod(temp.Fd.Get(), old.st_mode & 07777);
        WriteAll(temp.Fd.Get(), content);
        // The data is flushed before the rename, so the name never points at unflushed content.
        if (::fsync(temp.Fd.Get()) != 0)
            RaiseHostError(errno);
        if (::rename(temp.Path.c_str(), path.c_str()) != 0)
            RaiseHostError(errno);
    } catch (...) {
        ::unlink(temp.Path.c_str());
        // On any failure the part is removed and the target is left as it was.
        throw;
    }
    // Flushing the directory makes the rename itself durable.
    SyncDirectory(path.parent_path());
}

void UpdateFileLocked(const std::filesystem::path& path, const TFileChange& change,
                      const std::filesystem::path& lockPath, std::optional<unsigned> permissions) {
    const bool lockItself = lockPath.empty();
    while (true) {
        // Locking the file itself needs a file: when it is missing we create it
        // empty and remember that, so that it still counts as missing.
        bool created = false;
        TFileDescriptor lock;
        if (lockItself) {
            // Locking the target itself: if it is missing, it is created empty below.
            lock = TFileDescriptor(OpenRegularFile(path, O_RDONLY));
            if (!lock.Valid() && errno == ENOENT) {
                lock = TFileDescriptor(
                    ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
                // Another process created the file between the two opens, so the loop retries and
                // opens that file.
                if (!lock.Valid() && errno == EEXIST)
                    continue;
                created = lock.Valid();
            }
        } else {
            // The separate lock file is never replaced, so it needs no identity check after
            // locking.
            lock = TFileDescriptor(::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600));
        }
        if (!lock.Valid())
            RaiseHostError(errno);
        Lock(lock.Get());
        struct stat locked {};
        struct stat current {};
        ::fstat(lock.Get(), &locked);
        if (lockItself && (::stat(path.c_str(), &current) != 0 || !SameFile(locked, current)))
            continue; // another writer replaced the file while we waited: lock the new one
        // A file this call created is not checked for a clear owner write bit.
        if (!created) {
            struct stat target {};
            if (::stat(path.c_str(), &target) == 0 && (target.st_mode & S_IWUSR) == 0)
                throw EWinError(kErrorAccessDenied);
        }
        std::optional<std::string> old;
        if (lockItself) {
            // The content is read through the locked descriptor, whose inode was just confirmed as
            // the current file.
            if (!created)
                old = ReadToEnd(lock.Get());
        } else {
            old = ReadWholeFile(path);
        }
        std::optional<std::string> updated;
        try {
            // If change throws, an empty file this call created is removed before the exception
            // goes on.
            updated = change(old);
        } catch (...) {
            if (created)
                ::unlink(path.c_str());
            throw;
        }
        // Returning nothing leaves the file as it is; a file this call created is removed so it
        // stays missing.
        if (updated)
            ReplaceFileAtomically(path, *updated, permissions);
        else if (created)
            ::unlink(path.c_str());
        return;
    }
}

} // namespace orv
