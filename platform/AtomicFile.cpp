/*
 * Reads whole files and replaces them by writing a temporary file in the same directory, flushing
 * it and renaming it over the target. UpdateFileLocked serialises read-modify-write updates with
 * an exclusive flock, taken on a separate lock file or on the target itself. It then reads the
 * current content, passes it to the caller's change function, and gives the result to
 * ReplaceFileAtomically. System call failures are raised through RaiseHostError with errno.
 */
#include "platform/AtomicFile.h"

#include "platform/WinError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace orv {

namespace {

// This extended attribute holds the DOS attributes; it is copied onto the replacement so they
// survive the rename.
constexpr const char* kDosAttributes = "user.DOSATTRIB";

// Owns a file descriptor.
class TFd {
public:
    explicit TFd(int fd = -1) : Fd(fd) {}
    TFd(TFd&& other) noexcept : Fd(std::exchange(other.Fd, -1)) {}
    // Swapping gives the old descriptor to `other`, which closes it when it is destroyed.
    TFd& operator=(TFd&& other) noexcept {
        std::swap(Fd, other.Fd);
        return *this;
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd() {
        if (Fd >= 0)
            ::close(Fd);
    }
    int Get() const { return Fd; }
    explicit operator bool() const { return Fd >= 0; }

private:
    int Fd;
};

std::string ReadAll(int fd) {
    std::string content;
    // The file is read in 64 KiB chunks until read returns 0; an interrupted read is simply
    // retried.
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            RaiseHostError(errno);
        }
        if (got == 0)
            return content;
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

// A write may accept fewer bytes than asked. For example, with 100 bytes and 60 written, the next
// pass writes the remaining 40.
void WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0) {
            if (errno == EINTR)
                continue;
            RaiseHostError(errno);
        }
        data.remove_prefix(static_cast<std::size_t>(put));
    }
}

// Flushes the directory entry that the rename created; if the directory cannot be opened, the sync
// is skipped without error.
void SyncDirectory(const std::filesystem::path& dir) {
    const TFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync(fd.Get());
}

void CopyDosAttributes(const std::filesystem::path& from, int toFd) {
    // A value longer than 64 bytes makes getxattr fail, and then nothing is copied; an empty value
    // is skipped too.
    char value[64];
    const ssize_t size = ::getxattr(from.c_str(), kDosAttributes, value, sizeof value);
    if (size > 0)
        ::fsetxattr(toFd, kDosAttributes, value, static_cast<std::size_t>(size), 0);
}

// Blocks until the exclusive lock is granted and retries when a signal interrupts the wait.
void Lock(int fd) {
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR)
            RaiseHostError(errno);
}

// Device and inode identify a file independently of the path used to reach it.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    const TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        if (errno == ENOENT)
            return std::nullopt;
        RaiseHostError(errno);
    }
    return ReadAll(fd.Get());
}

void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view content,
                           std::optional<unsigned> permissions) {
    const std::filesystem::path dir = path.parent_path();
    // The temporary file is ".<name>.XXXXXX" in the target's directory, so the rename stays within
    // one file system. mkostemp replaces the six X's and rewrites `pattern` in place, which is why
    // `temp` is taken from it afterwards.
    std::string name = ".";
    name += path.filename().native();
    name += ".XXXXXX";
    std::string pattern = (dir / name).native();
    const TFd fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!fd)
        RaiseHostError(errno);
    const std::filesystem::path temp = pattern;
    try {
        struct stat old {};
        const bool existed = ::stat(path.c_str(), &old) == 0;
        if (existed)
            CopyDosAttributes(path, fd.Get());
        // Explicit permissions win; otherwise the old file's mode carries over. A new file gets
        // 0666 minus the umask, as open would give it; for example, umask 022 gives 0644.
        if (permissions) {
            ::fchmod(fd.Get(), static_cast<mode_t>(*permissions & 07777));
        } else if (existed) {
            ::fchmod(fd.Get(), old.st_mode & 07777);
        } else {
            // The umask can only be read by setting it, so the old value is put back at once.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd.Get(), 0666 & ~mask);
        }
        WriteAll(fd.Get(), content);
        // The data is flushed before the rename, so the name never points at content that is not
        // yet on disk.
        if (::fsync(fd.Get()) != 0)
            RaiseHostError(errno);
        if (::rename(temp.c_str(), path.c_str()) != 0)
            RaiseHostError(errno);
    } catch (...) {
        ::unlink(temp.c_str());
        // Any failure removes the temporary file and leaves the target untouched.
        throw;
    }
    SyncDirectory(dir);
}

void UpdateFileLocked(const std::filesystem::path& path, const TFileChange& change,
                      const std::filesystem::path& lockPath, std::optional<unsigned> permissions) {
    // An empty lockPath means the lock is taken on the target file itself.
    const bool lockItself = lockPath.empty();
    while (true) {
        // Locking the file itself needs a file: when it is missing we create it
        // empty and remember that, so that it still counts as missing.
        bool created = false;
        TFd lock;
        if (lockItself) {
            lock = TFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
            if (!lock && errno == ENOENT) {
                // O_EXCL detects a race: if another process created the file between the two
                // opens, EEXIST sends the loop back to open the file it made.
                lock = TFd(::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
                if (!lock && errno == EEXIST)
                    continue;
                created = static_cast<bool>(lock);
            }
        } else {
            // The separate lock file is created when missing; it is never replaced, so it needs no
            // identity check after locking.
            lock = TFd(::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600));
        }
        if (!lock)
            RaiseHostError(errno);
        Lock(lock.Get());
        struct stat locked {};
        struct stat current {};
        ::fstat(lock.Get(), &locked);
        if (lockItself && (::stat(path.c_str(), &current) != 0 || !SameFile(locked, current)))
            continue; // another writer replaced the file while we waited: lock the new one
        // A file with its owner write bit clear is refused; a file this call just created is
        // skipped.
        if (!created) {
            struct stat target {};
            if (::stat(path.c_str(), &target) == 0 && (target.st_mode & S_IWUSR) == 0)
                throw EWinError(kErrorAccessDenied);
        }
        std::optional<std::string> old;
        if (lockItself) {
            // The content is read through the locked descriptor, whose inode was checked above to
            // be the current file.
            if (!created)
                old = ReadAll(lock.Get());
        } else {
            old = ReadWholeFile(path);
        }
        std::optional<std::string> updated;
        try {
            // If change throws, an empty file this call created is removed, so the target stays
            // missing.
            updated = change(old);
        } catch (...) {
            if (created)
                ::unlink(path.c_str());
            throw;
        }
        // When change returns nothing, the file is left as it is; a file this call created is
        // removed again.
        if (updated)
            ReplaceFileAtomically(path, *updated, permissions);
        else if (created)
            ::unlink(path.c_str());
        return;
    }
}

} // namespace orv
