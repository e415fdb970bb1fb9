#include "platform/files/ShareLock.h"

#include "platform/files/FileDescriptor.h"
#include "platform/system/WinError.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orv {

namespace {

// Far beyond the end of any real file, so that the records never touch data.
constexpr off_t kRecordBase = 0x7FFFFFFF00000000;

enum TRecord : off_t {
    kHasRead = 0,
    kHasWrite = 1,
    kHasDelete = 2,
    kDeniesRead = 3,
    kDeniesWrite = 4,
    kDeniesDelete = 5,
};

struct flock Range(TRecord record, short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = kRecordBase + record;
    range.l_len = 1;
    return range;
}

// True when another open file description holds the record.
bool HeldByOthers(int fd, TRecord record) {
    struct flock range = Range(record, F_WRLCK);
    if (::fcntl(fd, F_OFD_GETLK, &range) != 0)
        return false;
    return range.l_type != F_UNLCK;
}

bool Hold(int fd, TRecord record) {
    struct flock range = Range(record, F_RDLCK);
    return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
}

// Serialises the check-and-record of all opens of one file. It must end
// while its descriptor is still open: once closed, the number may already
// name another thread's open of the same file, whose gate it would lift.
class TGate {
public:
    explicit TGate(int fd) : Fd(fd) {
        while (::flock(Fd, LOCK_EX) != 0) {
            if (errno != EINTR)
                RaiseHostError(errno);
        }
    }
    TGate(const TGate&) = delete;
    TGate& operator=(const TGate&) = delete;
    ~TGate() { ::flock(Fd, LOCK_UN); }

private:
    int Fd;
};

bool Conflicts(int fd, unsigned access, unsigned share) {
    return ((access & kAccessRead) && HeldByOthers(fd, kDeniesRead)) ||
           ((access & kAccessWrite) && HeldByOthers(fd, kDeniesWrite)) ||
           ((access & kAccessDelete) && HeldByOthers(fd, kDeniesDelete)) ||
           (!(share & kShareRead) && HeldByOthers(fd, kHasRead)) ||
           (!(share & kShareWrite) && HeldByOthers(fd, kHasWrite)) ||
           (!(share & kShareDelete) && HeldByOthers(fd, kHasDelete));
}

} // namespace

std::optional<TShareLock> TShareLock::Claim(int fd, unsigned access, unsigned share) {
    // An open without data access (attributes only) takes no part in sharing.
    if ((access & (kAccessRead | kAccessWrite | kAccessDelete)) == 0)
        return TShareLock();
    // A description of our own on the same file: its records live exactly as
    // long as the file stays open through this object. An open that cannot
    // carry its records fails rather than go unguarded.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    TShareLock claimed(::open(self.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (claimed.LockFd < 0)
        RaiseHostError(errno);
    const TGate gate(claimed.LockFd);
    struct stat info {};
    if (::fstat(claimed.LockFd, &info) != 0)
        RaiseHostError(errno);
    if (info.st_nlink == 0)
        return std::nullopt;
    if (Conflicts(claimed.LockFd, access, share))
        throw EWinError(kErrorSharingViolation);
    const std::pair<unsigned, TRecord> does[] = {
        {kAccessRead, kHasRead}, {kAccessWrite, kHasWrite}, {kAccessDelete, kHasDelete}};
    for (const auto& [bit, record] : does)
        if ((access & bit) && !Hold(claimed.LockFd, record))
            RaiseHostError(errno);
    const std::pair<unsigned, TRecord> denies[] = {
        {kShareRead, kDeniesRead}, {kShareWrite, kDeniesWrite}, {kShareDelete, kDeniesDelete}};
    for (const auto& [bit, record] : denies)
        if (!(share & bit) && !Hold(claimed.LockFd, record))
            RaiseHostError(errno);
    return claimed;
}

TShareLock::TShareLock(TShareLock&& other) noexcept : LockFd(std::exchange(other.LockFd, -1)) {}

TShareLock& TShareLock::operator=(TShareLock&& other) noexcept {
    std::swap(LockFd, other.LockFd);
    return *this;
}

TShareLock::~TShareLock() {
    if (LockFd >= 0)
        ::close(LockFd);
}

bool RemoveUnlessDenied(const std::filesystem::path& host, unsigned access,
                        const std::function<void()>& remove) {
    // A link goes by itself: what it points to, and who has that open, do not matter.
    struct stat named {};
    if (::lstat(host.c_str(), &named) == 0 && S_ISLNK(named.st_mode)) {
        remove();
        return true;
    }
    // The file at the name may change until the gate is ours; only the one
    // still there once it is held is checked and removed.
    while (true) {
        const TFileDescriptor fd(
            ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (!fd.Valid()) {
            // Gone: a file made at the name from now on is another open's, never ours to take.
            if (errno == ENOENT)
                RaiseHostError(errno);
            // A file we cannot read carries no records of ours.
            remove();
            return true;
        }
        const TGate gate(fd.Get());
        struct stat opened {};
        const bool same = ::fstat(fd.Get(), &opened) == 0 && ::lstat(host.c_str(), &named) == 0 &&
                          opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
        if (same) {
            const bool denied =
                Conflicts(fd.Get(), access, kShareRead | kShareWrite | kShareDelete);
            if (!denied)
                remove();
            return !denied;
        }
    }
}

bool IsDeniedByOpenFiles(const std::filesystem::path& host, unsigned access) {
    const TFileDescriptor fd(::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.Valid())
        return false;
    const TGate gate(fd.Get());
    return Conflicts(fd.Get(), access, kShareRead | kShareWrite | kShareDelete);
}

bool IsRunningProgram(const std::filesystem::path& host) {
    struct stat info {};
    if (::stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !(info.st_mode & 0111))
        return false;
    const int fd = ::open(host.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == ETXTBSY;
}

} // namespace orv
