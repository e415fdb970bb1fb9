/*
 * Translates between Windows paths of the emulated machine and host paths using the drives
 * configuration returned by CurrentDrives. HostPath makes a path full, splits it, checks each
 * component, maps its drive or share to a host directory through RootHostDir and walks the
 * components with ResolveBelow, which falls back to a caseless match. WindowsPathOfHost goes the
 * other way, picking the drive or share whose host directory is the longest prefix of the path and
 * retrying with real locations when only "/" matched. The current directory is the host process's
 * own and is converted on every request.
 */
#include "platform/machine/PathMapping.h"

#include "platform/machine/Drives.h"
#include "platform/machine/WindowsPath.h"
#include "platform/shell/ShellFolders.h"
#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

// "C:\x" and "\\srv\pub" are full; "C:x" and "\x" are not and need the current directory.
bool IsFullWindowsPath(std::string_view path) {
    if (path.size() >= 3 && path[1] == ':' && IsPathDelimiter(path[2]))
        return true;
    return path.size() >= 2 && IsPathDelimiter(path[0]) && IsPathDelimiter(path[1]);
}

// SameText for names of equal length, with a quick path for the ASCII part
// that most names consist of.
bool SameName(std::string_view a, std::string_view b) {
    // Expects `b` to be at least as long as `a`. Setting bit 0x20 maps 'A' to 'a', and the range
    // check keeps pairs such as '@' and '`', which also differ only in that bit, from matching.
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        // At the first non-ASCII byte the rest of both names goes to SameText.
        if ((x | y) >= 0x80)
            return SameText(a.substr(i), b.substr(i));
        if (x != y && ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z'))
            return false;
    }
    return true;
}

// The entry of `dir` whose name equals `name` without case. Upper and lower
// case of every Latin and Cyrillic letter have the same UTF-8 length, so only
// names of the same length need comparing. Of several such names (possible on
// the host) the first in byte order is taken, so the choice never changes.
std::optional<std::string> FindWithoutCase(const std::filesystem::path& dir,
                                           std::string_view name) {
    DIR* stream = ::opendir(dir.c_str());
    if (!stream)
        return std::nullopt;
    std::optional<std::string> best;
    while (const struct dirent* entry = ::readdir(stream)) {
        const std::string_view candidate = entry->d_name;
        if (candidate.size() != name.size() || !SameName(candidate, name))
            continue;
        // For example, with "README" and "readme" both present, "README" wins because 'R' sorts
        // before 'r'.
        if (!best || candidate < *best)
            best = std::string(candidate);
    }
    ::closedir(stream);
    return best;
}

std::filesystem::path ResolveBelow(std::filesystem::path dir,
                                   const std::vector<std::string>& components) {
    // Once a component is missing nothing below it can exist, so later components keep their given
    // names without further lookups. lstat counts a dangling symbolic link as existing.
    bool existing = true;
    for (const std::string& component : components) {
        std::filesystem::path next = dir / component;
        if (existing) {
            struct stat info {};
            if (::lstat(next.c_str(), &info) != 0) {
                if (const auto found = FindWithoutCase(dir, component))
                    next = dir / *found;
                else
                    existing = false;
            }
        }
        dir = std::move(next);
    }
    return dir;
}

std::filesystem::path ShareHostDir(const TDrivesConfig& drives, std::string_view unc) {
    // A share listed on its own wins over a network drive that names the same share.
    if (const auto dir = drives.Share(unc))
        return *dir;
    // A network drive may name its own host directory for its share.
    for (const TDriveEntry& drive : drives.Drives)
        if (drive.Type == TDriveType::Remote && !drive.Substituted && !drive.HostDir.empty() &&
            SameText(drive.Unc, unc))
            return drive.HostDir;
    throw EWinError(kErrorBadNetPath);
}

std::filesystem::path RootHostDir(const TDrivesConfig& drives, const std::string& root) {
    // A two-character root is a drive letter with its colon; any other root is taken as a share.
    if (root.size() != 2)
        return ShareHostDir(drives, root);
    const TDriveEntry* drive = drives.Drive(root[0]);
    if (!drive)
        throw EWinError(kErrorPathNotFound);
    // A substituted drive's target goes through HostPath again, so the target's own drive and
    // caseless lookup apply.
    if (drive->Substituted)
        return HostPath(drive->Target);
    if (!drive->HostDir.empty())
        return drive->HostDir;
    if (drive->Type == TDriveType::Remote)
        return ShareHostDir(drives, drive->Unc);
    // A drive with no host directory that is not a network drive is a removable drive without a
    // medium.
    throw EWinError(kErrorNotReady);
}

// Matches on component boundaries: "/home/me" holds "/home/me" and "/home/me/x" but not
// "/home/meta"; "/" holds everything.
bool HoldsHostPath(const std::filesystem::path& dir, const std::string& path) {
    const std::string& prefix = dir.native();
    if (prefix == "/")
        return true;
    return path.compare(0, prefix.size(), prefix) == 0 &&
           (path.size() == prefix.size() || path[prefix.size()] == '/');
}

struct TMatch {
    std::string Root;
    std::size_t Length = 0;
};

// The drive or share whose host directory holds `path` most closely;
// `adjust` turns each host directory into the form `path` is in.
template <typename Adjust>
std::optional<TMatch> ClosestRoot(const TDrivesConfig& drives, const std::string& path,
                                  Adjust adjust) {
    // Only a strictly longer match replaces the best, so on equal length the drive seen first, in
    // letter order, wins over the shares.
    std::optional<TMatch> best;
    const auto consider = [&](const std::string& root, const std::filesystem::path& dir) {
        if (dir.empty())
            return;
        const std::filesystem::path adjusted = adjust(dir);
        if (adjusted.empty() || !HoldsHostPath(adjusted, path))
            return;
        // "/" counts as length 0 so that any other match beats it, and so that the whole path
        // stays as the rest: "/home/me" on Z: becomes "Z:\home\me".
        const std::size_t length = adjusted.native() == "/" ? 0 : adjusted.native().size();
        if (!best || length > best->Length)
            best = TMatch{root, length};
    };
    for (const TDriveEntry& drive : drives.Drives) {
        // Substituted drives are skipped; their files are reached through the drive of their
        // target.
        if (drive.Substituted)
            continue;
        std::filesystem::path dir = drive.HostDir;
        if (dir.empty() && drive.Type == TDriveType::Remote)
            dir = drives.Share(drive.Unc).value_or(std::filesystem::path());
        consider(std::string(1, drive.Letter) + ":", dir);
    }
    for (const auto& [unc, dir] : drives.Shares)
        consider(unc, dir);
    return best;
}

std::filesystem::path CanonicalOrEmpty(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    // Failure gives an empty path, which ClosestRoot treats as no match.
    return error ? std::filesystem::path() : canonical;
}

} // namespace

bool IsHostAbsolutePath(std::string_view path) {
    // A second delimiter makes "//srv/pub" a UNC path rather than a host path.
    return !path.empty() && path[0] == '/' && (path.size() == 1 || !IsPathDelimiter(path[1]));
}

std::string FullWindowsPath(std::string_view path) {
    if (IsHostAbsolutePath(path)) {
        std::string full = WindowsPathOfHost(std::filesystem::path(path));
        // Keeps a trailing delimiter that WindowsPathOfHost drops: "/tmp/" becomes "Z:\tmp\".
        if (path.back() == '/' && full.back() != '\\')
            full += '\\';
        return full;
    }
    return NormalWindowsPath(path, IsFullWindowsPath(path) ? "" : CurrentDirectory());
}

std::filesystem::path HostPath(std::string_view windowsPath) {
    const TWindowsPathParts parts = SplitFullPath(FullWindowsPath(windowsPath));
    // Names are checked before the drives configuration is consulted, so wildcards and reserved
    // characters are refused on any drive.
    for (const std::string& component : parts.Components)
        if (!IsValidFileName(component))
            throw EWinError(kErrorInvalidName);
    const std::shared_ptr<const TDrivesConfig> drives = CurrentDrives();
    return ResolveBelow(RootHostDir(*drives, parts.Root), parts.Components);
}

std::string WindowsPathOfHost(const std::filesystem::path& hostPath) {
    std::filesystem::path path = std::filesystem::absolute(hostPath).lexically_normal();
    // A trailing "/" is dropped so that HoldsHostPath compares whole components.
    if (!path.has_filename() && path != path.root_path())
        path = path.parent_path();
    const std::shared_ptr<const TDrivesConfig> drives = CurrentDrives();
    std::string text = path.native();
    std::optional<TMatch> best =
        ClosestRoot(*drives, text, [](const std::filesystem::path& dir) { return dir; });
    // Only "/" held it: the path may reach a drive through a symbolic link
    // (a root below /tmp that is itself a link), so compare real locations.
    if (!best || best->Length == 0) {
        const std::filesystem::path canonical = CanonicalOrEmpty(path);
        if (!canonical.empty()) {
            const std::optional<TMatch> real =
                ClosestRoot(*drives, canonical.native(), CanonicalOrEmpty);
            // The real location is taken only when it gives a longer match, and `text` switches
            // with it so that the match length cuts the right string.
            if (real && (!best || real->Length > best->Length)) {
                best = real;
                text = canonical.native();
            }
        }
    }
    if (!best)
        throw EWinError(kErrorPathNotFound,
                        "Путь \"" + path.native() + "\" не лежит ни на одном диске машины.");
    // For example, with C: in "/r/drive_c", the path "/r/drive_c/windows" matches with length 10,
    // the rest "/windows" loses its slash and the result is "C:\windows".
    std::string result = best->Root + "\\";
    std::string rest = text.substr(best->Length);
    while (!rest.empty() && rest.front() == '/')
        rest.erase(0, 1);
    for (char& ch : rest)
        if (ch == '/')
            ch = '\\';
    return result + rest;
}

std::string EnvironmentFolder(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value)
        return "";
    // Any conversion error means the machine cannot reach the folder, which is reported as an
    // empty result.
    try {
        return FullWindowsPath(value);
    } catch (const EWinError&) {
        return "";
    }
}

std::string CurrentDirectory() {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    // When the host cannot report its current directory, for example because it was removed, the
    // Windows folder is used instead.
    if (error)
        return SpecialFolderPath(TSpecialFolder::Windows);
    return WindowsPathOfHost(current);
}

void SetCurrentDirectory(std::string_view path) {
    const std::filesystem::path host = HostPath(path);
    struct stat info {};
    // stat follows symbolic links, so a link to a directory is accepted.
    if (::stat(host.c_str(), &info) != 0)
        RaiseHostError(errno);
    if (!S_ISDIR(info.st_mode))
        throw EWinError(kErrorDirectory);
    if (::chdir(host.c_str()) != 0)
        RaiseHostError(errno);
}

} // namespace orv
