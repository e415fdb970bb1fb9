/*
 * Carries out the Windows-style file changes by mapping each Windows path to its host path and
 * turning each errno into a Windows error code. A copy goes through WriteCopyBeside, which fills a
 * part file made by CreateFileBeside next to the target and flushes it. RenameHost then puts that
 * part over the target, and SyncDirectory makes the rename last. MoveFile renames directly and,
 * for a file on another device, falls back to CopyHostFile followed by DeleteFile. Before any
 * change, targets pass ChangeableHostPath (no roots) and, when they exist, CheckReplaceable.
 */
#include "platform/files/FileOperations.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/DosAttributes.h"
#include "platform/files/ShareLock.h"
#include "platform/files/WinFile.h"
#include "platform/machine/PathMapping.h"
#include "platform/machine/WindowsPath.h"
#include "platform/system/WinError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace orv {

namespace {

// Extended attribute holding the DOS attributes; WriteCopyBeside copies its raw value from source
// to copy.
constexpr const char* kDosXattr = "user.DOSATTRIB";

// A drive or share root is never changed, whatever the call.
std::filesystem::path ChangeableHostPath(std::string_view path) {
    // Checked on the full Windows path before mapping, so "C:\" or a share root is refused even
    // when its host folder is writable.
    if (IsRootPath(FullWindowsPath(path)))
        throw EWinError(kErrorAccessDenied);
    return HostPath(path);
}

// Windows tells a missing file from a missing folder: if the parent exists the code is
// file-not-found, otherwise path-not-found; e.g. "C:\a\b.txt" with "C:\a" present gives
// file-not-found.
[[noreturn]] void RaiseMissing(const std::filesystem::path& host) {
    struct stat parent {};
    throw EWinError(::stat(host.parent_path().c_str(), &parent) == 0 ? kErrorFileNotFound
                                                                     : kErrorPathNotFound);
}

struct stat StatOrRaise(const std::filesystem::path& host) {
    struct stat info {};
    // lstat describes a link itself, not its target; ENOTDIR (a component is a file) counts as
    // missing too.
    if (::lstat(host.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            RaiseMissing(host);
        RaiseHostError(errno);
    }
    return info;
}

bool Exists(const std::filesystem::path& host, struct stat& info) {
    // Also lstat, so a link whose target is gone still counts as existing.
    return ::lstat(host.c_str(), &info) == 0;
}

// An existing target that a replacing copy or move must not touch.
void CheckReplaceable(const std::filesystem::path& host, const struct stat& info, unsigned access) {
    // A target without the owner write bit is treated as read-only, and a directory is never
    // replaced by a file.
    if (S_ISDIR(info.st_mode) || !(info.st_mode & S_IWUSR))
        throw EWinError(kErrorAccessDenied);
    // `access` is what the replacing operation needs of the target: write for a copy, delete for a
    // move.
    if (IsDeniedByOpenFiles(host, access) || IsRunningProgram(host))
        throw EWinError(kErrorSharingViolation);
}

void CopyData(int from, int to) {
    while (true) {
        // Copies in the kernel, up to 1 GiB per call, until it returns 0 at the end. Null offsets
        // advance both file positions, so the plain loop below resumes where this stopped. Errors
        // meaning only "not possible here" (other device, unsupported) fall through to the loop;
        // any other error raises.
        const ssize_t moved = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (moved > 0)
            continue;
        if (moved == 0)
            return;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            RaiseHostError(errno);
        break;
    }
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            RaiseHostError(errno);
        if (got == 0)
            return;
        WriteAll(to, std::string_view(buffer, static_cast<std::size_t>(got)));
    }
}

// Content, mode, DOS attributes and last write time of `source` into a new
// file beside `target`, flushed; held as a live part until the caller lets
// it go.
TFileBeside WriteCopyBeside(const std::filesystem::path& source,
                            const std::filesystem::path& target) {
    // OpenRegularFile refuses a pipe or device with EACCES, so the copy never waits on one.
    const TFileDescriptor in(OpenRegularFile(source, O_RDONLY));
    if (!in.Valid())
        RaiseHostError(errno);
    struct stat info {};
    ::fstat(in.Get(), &info);
    // A folder missing at the target is reported through RaiseMissing, which picks file-not-found
    // or path-not-found by the target's parent.
    TFileBeside out = [&] {
        try {
            return CreateFileBeside(target);
        } catch (const EWinError& error) {
            if (error.Code == kErrorFileNotFound)
                RaiseMissing(target);
            throw;
        }
    }();
    try {
        CopyData(in.Get(), out.Fd.Get());
        // A DOS attribute value longer than 32 bytes, or none, gives size <= 0 and nothing is
        // copied.
        char attributes[32];
        const ssize_t size = ::fgetxattr(in.Get(), kDosXattr, attributes, sizeof attributes);
        if (size > 0)
            ::fsetxattr(out.Fd.Get(), kDosXattr, attributes, static_cast<std::size_t>(size), 0);
        // Both access and last write time come from the source's fstat.
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        ::futimens(out.Fd.Get(), times);
        ::fchmod(out.Fd.Get(), info.st_mode & 07777);
        // The content must be on disk before the rename shows it under the target's name;
        // otherwise a crash could leave the target present but empty.
        if (::fsync(out.Fd.Get()) != 0)
            RaiseHostError(errno);
    } catch (...) {
        ::unlink(out.Path.c_str());
        // On any failure the part is unlinked; `out` still closes its descriptor, dropping the
        // lock.
        throw;
    }
    // Returned with its descriptor open, so the lock keeps the part live through the caller's
    // rename.
    return out;
}

// rename, or without replacing when asked; raises "already exists" then.
void RenameHost(const std::filesystem::path& from, const std::filesystem::path& to, bool replace,
                int existsCode) {
    const int result =
        replace ? ::rename(from.c_str(), to.c_str())
                : ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (result == 0)
        return;
    // ENOTEMPTY comes from renaming onto a non-empty directory.
    if (errno == EEXIST || errno == ENOTEMPTY)
        throw EWinError(existsCode);
    // ENOENT means a folder on the way is gone; it is reported for the target's parent.
    if (errno == ENOENT)
        RaiseMissing(to);
    RaiseHostError(errno);
}

void CopyHostFile(const std::filesystem::path& source, const std::filesystem::path& target,
                  bool failIfExists) {
    struct stat targetInfo {};
    // Checked before copying, so a refusal costs no copy. RENAME_NOREPLACE still catches a target
    // that appears meanwhile.
    if (Exists(target, targetInfo)) {
        if (failIfExists)
            throw EWinError(kErrorFileExists);
        CheckReplaceable(target, targetInfo, kAccessWrite);
    }
    const TFileBeside temp = WriteCopyBeside(source, target);
    try {
        // Replaces only when the caller allowed it; `temp` keeps the lock until this function
        // returns.
        RenameHost(temp.Path, target, !failIfExists, kErrorFileExists);
    } catch (...) {
        ::unlink(temp.Path.c_str());
        // After a successful rename the part's name is the target, so only a failure leaves a part
        // to remove.
        throw;
    }
    SyncDirectory(target.parent_path());
}

} // namespace

namespace {

void MakeDirectory(std::string_view path, mode_t mode) {
    const std::filesystem::path host = HostPath(path);
    // The mode is reduced by the umask. Errors other than a missing folder are mapped by
    // RaiseHostError.
    if (::mkdir(host.c_str(), mode) == 0)
        return;
    if (errno == ENOENT || errno == ENOTDIR)
        throw EWinError(kErrorPathNotFound);
    RaiseHostError(errno);
}

} // namespace

void CreateDirectory(std::string_view path) {
    MakeDirectory(path, 0777);
}

void CreatePrivateDirectory(std::string_view path) {
    MakeDirectory(path, 0700);
}

void RemoveDirectory(std::string_view path) {
    const std::filesystem::path host = ChangeableHostPath(path);
    // Order: root refused, existence and type checked, read-only attribute checked, then rmdir,
    // which itself refuses a non-empty directory.
    const struct stat info = StatOrRaise(host);
    if (!S_ISDIR(info.st_mode))
        throw EWinError(kErrorDirectory);
    if (HostAttributes(host, info) & kAttrReadOnly)
        throw EWinError(kErrorAccessDenied);
    if (::rmdir(host.c_str()) != 0)
        RaiseHostError(errno);
}

void DeleteFile(std::string_view path) {
    const std::filesystem::path host = ChangeableHostPath(path);
    const struct stat info = StatOrRaise(host);
    // Only a regular file needs its write bit; a link or other node is deleted whatever its mode.
    if (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR)))
        throw EWinError(kErrorAccessDenied);
    if (IsRunningProgram(host))
        throw EWinError(kErrorSharingViolation);
    // Checked and unlinked under the gate, so that no open can come in between.
    const bool removed = RemoveUnlessDenied(host, kAccessDelete, [&] {
        if (::unlink(host.c_str()) != 0)
            RaiseHostError(errno);
    });
    // False means an open handle denies deleting.
    if (!removed)
        throw EWinError(kErrorSharingViolation);
}

void MoveFile(std::string_view from, std::string_view to, bool replaceExisting) {
    const std::filesystem::path source = ChangeableHostPath(from);
    std::filesystem::path target = ChangeableHostPath(to);
    // A missing source raises here, before any other check.
    const struct stat info = StatOrRaise(source);
    if (IsDeniedByOpenFiles(source, kAccessDelete))
        throw EWinError(kErrorSharingViolation);
    // Equal host paths mean the mapping found the source under the target's name regardless of
    // case, e.g. moving "C:\d\a.txt" to "C:\d\A.TXT".
    if (target == source) {
        // Found without case: the caller renames to another case of the name.
        const std::string wanted = SplitFullPath(FullWindowsPath(to)).Components.back();
        // The same spelling: nothing to rename.
        if (wanted == source.filename().native())
            return;
        // The new spelling comes from the caller's Windows path and is placed in the source's own
        // folder.
        RenameHost(source, source.parent_path() / wanted, false, kErrorAlreadyExists);
        return;
    }
    struct stat targetInfo {};
    if (Exists(target, targetInfo)) {
        if (!replaceExisting)
            throw EWinError(kErrorAlreadyExists);
        CheckReplaceable(target, targetInfo, kAccessDelete);
    }
    const int result = replaceExisting ? ::rename(source.c_str(), target.c_str())
                                       : ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD,
                                                     target.c_str(), RENAME_NOREPLACE);
    if (result == 0) {
        SyncDirectory(target.parent_path());
        return;
    }
    // Only a file crosses devices; a directory falls through to RaiseHostError.
    if (errno == EXDEV && !S_ISDIR(info.st_mode)) {
        CopyHostFile(source, target, !replaceExisting);
        // DeleteFile applies its own checks. The source goes only after the copy is complete, and
        // a failure there leaves both files.
        DeleteFile(from);
        return;
    }
    if (errno == EEXIST || errno == ENOTEMPTY)
        throw EWinError(kErrorAlreadyExists);
    if (errno == ENOENT)
        RaiseMissing(target);
    RaiseHostError(errno);
}

void CopyFile(std::string_view from, std::string_view to, bool failIfExists) {
    const std::filesystem::path source = HostPath(from);
    // Only the target is checked against roots; the source is just read.
    const std::filesystem::path target = ChangeableHostPath(to);
    // The source is read as CopyFile opened it: others may read it too, but
    // not write it meanwhile.
    const TWinFile reading(from, kAccessRead, kShareRead | kShareDelete, TCreation::OpenExisting);
    // `reading` stays open for the whole copy and is closed on return.
    CopyHostFile(source, target, failIfExists);
}

void WriteFileAtomically(std::string_view path, std::string_view content) {
    // Refuses drive and share roots like the other changes.
    ReplaceFileAtomically(ChangeableHostPath(path), content);
}

void FlushDirectory(std::string_view path) {
    // No root check: flushing changes nothing.
    SyncDirectory(HostPath(path));
}

} // namespace orv
