/*
 * Opens a host file for a Windows path the way CreateFile does, then reads, writes, seeks and
 * resizes it through one descriptor. The constructor maps the path, refuses directories and writes
 * to files without the owner's write bit, opens with flags from OpenFlags, and then claims the
 * share mode with TShareLock::Claim. A file that must be emptied is truncated only after the claim
 * succeeds. The descriptor and the claim move together, and the descriptor is closed when the
 * object ends.
 */
#include "platform/files/WinFile.h"

#include "platform/files/FileDescriptor.h"
#include "platform/machine/PathMapping.h"
#include "platform/system/WinError.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orv {

namespace {

// Access picks the open mode: read and write give O_RDWR, write alone gives O_WRONLY, and anything
// else, including delete-only access, gives O_RDONLY. Creation only adds O_CREAT or
// O_CREAT|O_EXCL; no disposition sets O_TRUNC, so an open refused by the share check never empties
// another open's file.
int OpenFlags(unsigned access, TCreation creation) {
    int flags = 0;
    if ((access & kAccessRead) && (access & kAccessWrite))
        flags |= O_RDWR;
    else if (access & kAccessWrite)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    switch (creation) {
    case TCreation::CreateNew:
        return flags | O_CREAT | O_EXCL;
    case TCreation::CreateAlways:
    case TCreation::OpenAlways:
        return flags | O_CREAT;
    case TCreation::OpenExisting:
    case TCreation::TruncateExisting:
        return flags;
    }
    return flags;
}

// ENOENT is split by whether the parent directory exists: file not found when it does, path not
// found when it does not. EEXIST comes from O_EXCL under CreateNew.
[[noreturn]] void RaiseOpenError(int error, const std::filesystem::path& host) {
    if (error == ENOENT) {
        struct stat parent {};
        throw EWinError(::stat(host.parent_path().c_str(), &parent) == 0 ? kErrorFileNotFound
                                                                         : kErrorPathNotFound);
    }
    if (error == EEXIST)
        throw EWinError(kErrorFileExists);
    RaiseHostError(error);
}

} // namespace

TWinFile::TWinFile(std::string_view path, unsigned access, unsigned share, TCreation creation,
                   std::uint32_t permissions) {
    const std::filesystem::path host = HostPath(path);
    const bool truncates =
        creation == TCreation::CreateAlways || creation == TCreation::TruncateExisting;
    // Emptying needs write access, so TruncateExisting without kAccessWrite fails before anything
    // is opened.
    if (creation == TCreation::TruncateExisting && !(access & kAccessWrite))
        throw EWinError(kErrorInvalidParameter);
    // A file deleted between being opened by name and being claimed is no
    // file to use: the name is opened again, as if it had come later.
    while (true) {
        struct stat before {};
        const bool existed = ::stat(host.c_str(), &before) == 0;
        if (existed && S_ISDIR(before.st_mode))
            throw EWinError(kErrorAccessDenied);
        // Only the owner's write bit is checked, and only on a file that already existed; a file
        // about to be created is not refused here.
        if (existed && (truncates || (access & kAccessWrite)) && !(before.st_mode & S_IWUSR))
            throw EWinError(kErrorAccessDenied);
        // Set-id and sticky bits are dropped from the mode a new file gets.
        Fd = OpenRegularFile(host, OpenFlags(access, creation), permissions & 0777);
        if (Fd < 0)
            RaiseOpenError(errno, host);
        try {
            std::optional<TShareLock> claimed = TShareLock::Claim(Fd, access, share);
            // Claim yields nothing when the file's last link went away after the open; the
            // descriptor is then closed and the loop opens the name again.
            if (claimed) {
                Share = std::move(*claimed);
                // Emptied only once the share mode allows it.
                if (truncates && existed && ::ftruncate(Fd, 0) != 0)
                    RaiseHostError(errno);
                return;
            }
        } catch (...) {
            // Even a file this call created stays: refused, it is held by another
            // open that came in between, and is that open's file now.
            ::close(std::exchange(Fd, -1));
            throw;
        }
        ::close(std::exchange(Fd, -1));
    }
}

TWinFile::TWinFile(TWinFile&& other) noexcept
    : Fd(std::exchange(other.Fd, -1)), Share(std::move(other.Share)) {}

// Swapping hands our descriptor and claim to `other`, whose destructor releases them.
TWinFile& TWinFile::operator=(TWinFile&& other) noexcept {
    std::swap(Fd, other.Fd);
    std::swap(Share, other.Share);
    return *this;
}

TWinFile::~TWinFile() {
    if (Fd >= 0)
        ::close(Fd);
}

// Repeats reads until `count` bytes are in or read returns 0 at the end of the file, retrying
// after EINTR; asking 10 bytes of a file with 4 left returns 4.
std::size_t TWinFile::Read(char* buffer, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(Fd, buffer + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            RaiseHostError(errno);
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::string TWinFile::ReadAll() {
    return ReadToEnd(Fd);
}

void TWinFile::Write(std::string_view data) {
    WriteAll(Fd, data);
}

std::uint64_t TWinFile::Seek(std::int64_t offset, int origin) {
    const off_t position = ::lseek(Fd, offset, origin);
    if (position < 0)
        RaiseHostError(errno);
    return static_cast<std::uint64_t>(position);
}

std::uint64_t TWinFile::Size() const {
    struct stat info {};
    if (::fstat(Fd, &info) != 0)
        RaiseHostError(errno);
    return static_cast<std::uint64_t>(info.st_size);
}

void TWinFile::SetSize(std::uint64_t size) {
    if (::ftruncate(Fd, static_cast<off_t>(size)) != 0)
        RaiseHostError(errno);
}

void TWinFile::Flush() {
    if (::fsync(Fd) != 0)
        RaiseHostError(errno);
}

} // namespace orv
