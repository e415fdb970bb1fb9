/*
 * Answers Windows questions about files by mapping paths to host paths and reading statx, building
 * one TFileInfo per file. FileInfo, FileAttributes, FileExists and DirectoryExists share a single
 * lookup through ReachableHostPath and HostInfo. FindFiles splits the mask off the pattern, lists
 * the host directory, keeps entries that Windows could name and the mask matches, and sorts them.
 * The setters write attributes and the last write time.
 */
#include "platform/files/Files.h"

#include "platform/machine/PathMapping.h"
#include "platform/machine/WindowsPath.h"
#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"
#include "platform/text/Wildcard.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace orv {

namespace {

TFileTime ToFileTime(const struct statx_timestamp& stamp) {
    // statx counts from the Unix epoch, which system_clock also uses, so only the unit changes.
    return TFileTime(std::chrono::duration_cast<TFileTime::duration>(
        std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec)));
}

// Follows links first, so a link to a file describes that file; a dangling link falls back to its
// own data.
std::optional<TFileInfo> HostInfo(const std::filesystem::path& host, std::string name) {
    struct statx extended {};
    // Birth time is requested but not promised; stx_mask tells whether it came.
    if (::statx(AT_FDCWD, host.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &extended) != 0) {
        // A link whose target is gone is still there, as a link: listed, and
        // deleted with its folder.
        if (::statx(AT_FDCWD, host.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME,
                    &extended) != 0 ||
            !S_ISLNK(extended.stx_mode))
            return std::nullopt;
    }
    struct stat info {};
    // Only st_mode is filled; that is all HostAttributes is given.
    info.st_mode = extended.stx_mode;
    TFileInfo result;
    result.Name = std::move(name);
    result.Attributes = HostAttributes(host, info);
    struct stat link {};
    // Any link, dangling or not, is marked as a reparse point in place of the normal attribute.
    if (::lstat(host.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        result.Attributes = (result.Attributes & ~kAttrNormal) | kAttrReparsePoint;
    result.Size = S_ISDIR(info.st_mode) ? 0 : extended.stx_size;
    result.LastWrite = ToFileTime(extended.stx_mtime);
    result.LastAccess = ToFileTime(extended.stx_atime);
    // Without a birth time, Created falls back to the last write time.
    result.Created =
        (extended.stx_mask & STATX_BTIME) ? ToFileTime(extended.stx_btime) : result.LastWrite;
    return result;
}

// The host path, or nothing when the Windows path cannot name a file here.
std::optional<std::filesystem::path> ReachableHostPath(std::string_view path) {
    try {
        return HostPath(path);
    } catch (const EWinError& error) {
        // Every other EWinError means "not reachable here"; invalid data, a damaged drives file,
        // propagates.
        if (error.Code == kErrorInvalidData)
            throw;
        return std::nullopt;
    }
}

} // namespace

std::optional<TFileInfo> FileInfo(std::string_view path) {
    const auto host = ReachableHostPath(path);
    if (!host)
        return std::nullopt;
    // The name is the host's own spelling, not the caller's case.
    return HostInfo(*host, host->filename().string());
}

std::uint32_t FileAttributes(std::string_view path) {
    const auto info = FileInfo(path);
    return info ? info->Attributes : kInvalidAttributes;
}

bool FileExists(std::string_view path) {
    const auto info = FileInfo(path);
    return info && !info->IsDirectory();
}

bool DirectoryExists(std::string_view path) {
    const auto info = FileInfo(path);
    return info && info->IsDirectory();
}

std::vector<TFileInfo> FindFiles(std::string_view pattern) {
    // The mask is taken as written: normalising would drop the trailing dot
    // that makes "*." mean "names without a dot".
    const std::size_t split = pattern.find_last_of("\\/");
    // The split falls after the last separator: "C:\dir\*.txt" gives mask "*.txt" and directory
    // "C:\dir\".
    std::string_view mask = pattern.substr(split == std::string_view::npos ? 0 : split + 1);
    std::string directory(pattern.substr(0, pattern.size() - mask.size()));
    // A drive-relative pattern such as "C:*.txt" gives directory "C:" and mask "*.txt".
    if (split == std::string_view::npos && mask.size() >= 2 && mask[1] == ':') {
        directory = mask.substr(0, 2);
        mask.remove_prefix(2);
    }
    std::vector<TFileInfo> found;
    // A pattern ending in a separator matches nothing.
    if (mask.empty())
        return found;
    if (mask == "." || mask == "..") { // the directory named, as an entry of its parent
        const TWindowsPathParts parts = SplitFullPath(FullWindowsPath(pattern));
        // "C:\dir\." normalises to "C:\dir" and is looked up as the entry "dir" of "C:\"; a root
        // has no components and finds nothing.
        return parts.Components.empty() ? found : FindFiles(JoinFullPath(parts));
    }
    const std::filesystem::path dir = HostPath(directory.empty() ? "." : directory);
    DIR* stream = ::opendir(dir.c_str());
    if (!stream)
        throw EWinError(errno == ENOENT || errno == ENOTDIR ? kErrorPathNotFound
                                                            : WinErrorFromErrno(errno));
    const bool wildcards = HasWildcards(mask);
    while (const struct dirent* entry = ::readdir(stream)) {
        const std::string_view name = entry->d_name;
        // Host names that no Windows name can spell are skipped.
        if (name == "." || name == ".." || !IsValidFileName(name))
            continue;
        if (wildcards ? !MatchesWildcard(name, mask) : !SameText(name, mask))
            continue;
        // An entry removed between readdir and statx is dropped.
        if (auto info = HostInfo(dir / name, std::string(name)))
            found.push_back(std::move(*info));
    }
    ::closedir(stream);
    std::sort(found.begin(), found.end(), [](const TFileInfo& a, const TFileInfo& b) {
        const int order = CompareText(a.Name, b.Name);
        // Case-insensitive order, with ties broken by bytes so that names differing only in case
        // keep a fixed order.
        return order != 0 ? order < 0 : a.Name < b.Name;
    });
    return found;
}

void SetFileAttributes(std::string_view path, std::uint32_t attributes) {
    SetHostAttributes(HostPath(path), attributes);
}

void SetLastWriteTime(std::string_view path, TFileTime time) {
    const std::filesystem::path host = HostPath(path);
    const auto since = time.time_since_epoch();
    // floor keeps the nanoseconds in [0, 1e9) before 1970: -1.5 s gives -2 s and 500000000 ns.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    struct timespec times[2] = {};
    // UTIME_OMIT leaves the access time as it is.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = seconds.count();
    times[1].tv_nsec =
        std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count();
    // Flags 0: a link's target gets the time.
    if (::utimensat(AT_FDCWD, host.c_str(), times, 0) != 0)
        RaiseHostError(errno);
}

} // namespace orv
