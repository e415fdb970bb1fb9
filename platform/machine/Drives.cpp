/*
 * Answers the Windows drive queries of the emulated machine from the drives file, and changes that
 * file for network connections and substitutions. CurrentDrives parses the file into a shared
 * TDrivesConfig that stays in a process-wide cache until the file's identity, size or modification
 * time changes, and each query reads that config. The four editing functions check their arguments
 * and then rewrite the file through EditDrivesFile under a lock file, parsing the text before and
 * after each change.
 */
#include "platform/machine/Drives.h"

#include "platform/files/AtomicFile.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/machine/PathMapping.h"
#include "platform/machine/WindowsPath.h"
#include "platform/registry/IniText.h"
#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"

#include <cerrno>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace orv {

namespace {

// The last drives file read, kept while the file on disk is the same one:
// every path the programs use goes through it.
struct TDrivesCache {
    std::mutex Lock;
    // Path the cached config was parsed from: the root's drives.ini or DrivesFilePath().
    std::filesystem::path File;
    // Result of stat on File, taken before the file was read; compared with SameVersion to decide
    // whether the cache still holds.
    struct stat Info {};
    std::shared_ptr<const TDrivesConfig> Config;
};

// A function-local static, built on first use; each access to its fields takes Lock.
TDrivesCache& Cache() {
    static TDrivesCache cache;
    return cache;
}

// Both the spelling and the resolved form: a link on the way must not hide
// that the folder holds a protected one.
std::vector<std::filesystem::path> HostForms(const std::filesystem::path& path) {
    // When weakly_canonical fails, the error is ignored and only the lexical form is returned.
    const std::filesystem::path absolute = std::filesystem::absolute(path).lexically_normal();
    std::error_code ignored;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ignored);
    if (resolved.empty())
        return {absolute};
    return {absolute, resolved.lexically_normal()};
}

// `outer` is `inner` or one of its parents; a trailing separator makes no difference.
bool IsSameOrAbove(const std::filesystem::path& outer, const std::filesystem::path& inner) {
    // Walks the parts of `outer` against those of `inner`, skipping the empty parts that a
    // trailing separator produces: /a/b/ against /a/b/c matches /, a and b and returns true, while
    // /a/x returns false at x.
    auto innerPart = inner.begin();
    for (const std::filesystem::path& part : outer) {
        if (part.empty())
            continue;
        while (innerPart != inner.end() && innerPart->empty())
            ++innerPart;
        if (innerPart == inner.end() || *innerPart != part)
            return false;
        ++innerPart;
    }
    return true;
}

// Same file (device and inode) with the same size and the same modification time to the
// nanosecond.
bool SameVersion(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

char DriveLetter(std::string_view root) {
    if (root.size() < 2 || root[1] != ':')
        return 0;
    const char letter = static_cast<char>(UpperChar(static_cast<unsigned char>(root[0])));
    return (letter >= 'A' && letter <= 'Z') ? letter : 0;
}

// Builds a two-character root so that DriveLetter does the work: 'x' becomes 'X', and anything
// outside A to Z raises invalid drive.
char CheckedLetter(char letter) {
    const char upper = DriveLetter(std::string(1, letter) + ":");
    if (upper == 0)
        throw EWinError(kErrorInvalidDrive);
    return upper;
}

// Changes the drives file under its lock: the current file must be sound, and
// so must the result, or nothing is written.
void EditDrivesFile(const std::function<void(const TDrivesConfig&, TIniText&)>& edit) {
    // The lock file sits beside the drives file, so edits that go through here are serialised on
    // it.
    const std::filesystem::path file = DrivesFilePath();
    const std::filesystem::path root = file.parent_path();
    UpdateFileLocked(
        file,
        [&](const std::optional<std::string>& old) -> std::optional<std::string> {
            // A missing file is edited as if it held the default text, and parsing it first
            // refuses to build on a damaged file.
            const std::string text = old.value_or(DefaultDrivesFileText());
            const TDrivesConfig config = ParseDrivesFile(text, file, root);
            TIniText ini(text, "\n");
            edit(config, ini);
            std::string updated = ini.Text();
            // The result is parsed only as a check; any error it raises leaves the lambda before
            // the text is returned.
            ParseDrivesFile(updated, file, root);
            return updated;
        },
        root / "drives.ini.lock");
}

} // namespace

// The drives.ini in the emulated root is preferred; DrivesFilePath() is used only when that one
// cannot be stat'ed, and a failure there raises the host error.
std::shared_ptr<const TDrivesConfig> CurrentDrives() {
    std::filesystem::path file = EmulatedRootDir() / "drives.ini";
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        file = DrivesFilePath();
        if (::stat(file.c_str(), &info) != 0)
            RaiseHostError(errno);
    }
    TDrivesCache& cache = Cache();
    {
        const std::lock_guard<std::mutex> guard(cache.Lock);
        // A hit needs the same path and a matching stat; the shared pointer lets callers keep an
        // older config after the cache moves on.
        if (cache.Config && cache.File == file && SameVersion(cache.Info, info))
            return cache.Config;
    }
    // Reading and parsing run without the lock, so two threads may parse at once and the later
    // store wins. The stat is from before the read, so a file changed meanwhile differs at the
    // next call and is read again.
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text)
        throw EWinError(kErrorFileNotFound);
    auto config = std::make_shared<const TDrivesConfig>(
        ParseDrivesFile(*text, file, std::filesystem::absolute(file).parent_path()));
    const std::lock_guard<std::mutex> guard(cache.Lock);
    cache.File = file;
    cache.Info = info;
    cache.Config = config;
    return config;
}

TWindowsVersion WindowsVersion() {
    return CurrentDrives()->Version;
}

TDriveType DriveType(std::string_view root) {
    // An empty root means the current directory. A letter root longer than C:\, or one whose third
    // character is not a separator, such as C:\x or C:x, gives NoRootDir.
    const std::string full = root.empty() ? CurrentDirectory() : std::string(root);
    const auto drives = CurrentDrives();
    if (const char letter = DriveLetter(full)) {
        if (full.size() > 3 || (full.size() == 3 && !IsPathDelimiter(full[2])))
            return TDriveType::NoRootDir;
        const TDriveEntry* drive = drives->Drive(letter);
        return drive ? drive->Type : TDriveType::NoRootDir;
    }
    // Otherwise it must be a UNC share that HostPath can map; any share it maps counts as Remote.
    const auto unc = UncShareName(full);
    if (!unc)
        return TDriveType::NoRootDir;
    try {
        HostPath(*unc);
        return TDriveType::Remote;
    } catch (const EWinError&) {
        return TDriveType::NoRootDir;
    }
}

std::uint32_t LogicalDrives() {
    std::uint32_t mask = 0;
    // Letters run from A to Z, so each shift is 0 to 25: drives C and Z give bits 2 and 25, mask
    // 0x2000004.
    for (const TDriveEntry& drive : CurrentDrives()->Drives)
        mask |= 1u << (drive.Letter - 'A');
    return mask;
}

TDiskSpace DiskFreeSpace(std::string_view path) {
    const std::filesystem::path host = HostPath(path);
    struct statvfs info {};
    if (::statvfs(host.c_str(), &info) != 0)
        RaiseHostError(errno);
    // Block counts are multiplied by the fragment size; f_bavail is what an unprivileged caller
    // may use, while f_bfree counts all free blocks.
    const std::uint64_t unit = info.f_frsize;
    return {info.f_bavail * unit, info.f_blocks * unit, info.f_bfree * unit};
}

bool KeepsAccessLists(std::string_view path) {
    try {
        // A drive root answers from its entry, a share root that HostPath maps answers true, and a
        // path that cannot be split or mapped answers false.
        const TWindowsPathParts parts = SplitFullPath(FullWindowsPath(path));
        if (const char letter = DriveLetter(parts.Root)) {
            const TDriveEntry* drive = CurrentDrives()->Drive(letter);
            return drive && drive->KeepsAcls;
        }
        HostPath(parts.Root);
        return true;
    } catch (const EWinError&) {
        return false;
    }
}

std::string NetworkConnection(char letter) {
    const TDriveEntry* drive = CurrentDrives()->Drive(letter);
    return drive && !drive->Substituted && drive->Type == TDriveType::Remote ? drive->Unc : "";
}

std::optional<std::string> SubstitutionTarget(char letter) {
    const TDriveEntry* drive = CurrentDrives()->Drive(letter);
    if (!drive || !drive->Substituted)
        return std::nullopt;
    return drive->Target;
}

bool HoldsMachineFolder(std::string_view path) {
    try {
        const std::string full = FullWindowsPath(path);
        // A drive or share root would take the whole drive with it, so it counts without further
        // checks.
        if (IsRootPath(full))
            return true;
        // The folder and each protected folder are both compared in lexical and resolved form,
        // which gives up to four pairs per protected folder.
        const auto candidates = HostForms(HostPath(full));
        const auto config = CurrentDrives();
        // Protected are the emulated root, every drive's host directory and every share's
        // directory.
        std::vector<std::filesystem::path> protectedFolders{EmulatedRoot()};
        for (const TDriveEntry& drive : config->Drives)
            if (!drive.HostDir.empty())
                protectedFolders.push_back(drive.HostDir);
        for (const auto& [unc, share] : config->Shares)
            protectedFolders.push_back(share);
        for (const std::filesystem::path& folder : protectedFolders)
            for (const std::filesystem::path& form : HostForms(folder))
                for (const std::filesystem::path& candidate : candidates)
                    if (IsSameOrAbove(candidate, form))
                        return true;
        return false;
    } catch (const EWinError&) {
        // Any mapping or parsing error answers true, so a folder that cannot be judged is treated
        // as protected.
        return true;
    }
}

void ConnectNetworkDrive(char letter, std::string_view unc) {
    // The share is first normalised to the \\server\share form and must be one that HostPath can
    // map; only then is a letter of 0 answered, without touching the file.
    const auto share = UncShareName(unc);
    if (!share)
        throw EWinError(kErrorBadNetPath);
    HostPath(*share); // the share must be known
    if (letter == 0)
        return;
    letter = CheckedLetter(letter);
    // Checked against the config parsed inside the edit, so a letter already in the file when the
    // edit runs is refused.
    EditDrivesFile([&](const TDrivesConfig& config, TIniText& ini) {
        if (config.Drive(letter))
            throw EWinError(kErrorAlreadyAssigned);
        ini.SetValue(DriveSectionName(letter), "Type", "network");
        ini.SetValue(DriveSectionName(letter), "Unc", *share);
    });
}

void DisconnectNetworkDrive(char letter) {
    letter = CheckedLetter(letter);
    EditDrivesFile([&](const TDrivesConfig& config, TIniText& ini) {
        const TDriveEntry* drive = config.Drive(letter);
        // A substituted drive may carry type Remote from its target, so Substituted is checked as
        // well.
        if (!drive || drive->Substituted || drive->Type != TDriveType::Remote)
            throw EWinError(kErrorNotConnected);
        ini.EraseSection(DriveSectionName(letter));
    });
}

void SubstituteDrive(char letter, std::string_view target) {
    letter = CheckedLetter(letter);
    // The target must resolve to a full path with a drive letter.
    std::string full = FullWindowsPath(target);
    if (!DriveLetter(full))
        throw EWinError(kErrorInvalidParameter);
    // A target on a substituted drive is rewritten through it: with Z: standing for C:\dir, Z:\sub
    // becomes C:\dir\sub. Because no substituted drive may target another, one step is enough.
    if (const auto through = SubstitutionTarget(full[0]))
        full = *through + full.substr(2);
    // A trailing backslash is dropped except on a bare root such as C:\, matching how FinishDrive
    // stores Target.
    if (full.size() > 3 && full.back() == '\\')
        full.pop_back();
    struct stat info {};
    // The host directory must exist at this moment; only its Windows path is stored.
    if (::stat(HostPath(full).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw EWinError(kErrorPathNotFound);
    EditDrivesFile([&](const TDrivesConfig& config, TIniText& ini) {
        if (config.Drive(letter))
            throw EWinError(kErrorAlreadyAssigned);
        ini.SetValue(DriveSectionName(letter), "Type", "substituted");
        ini.SetValue(DriveSectionName(letter), "Target", full);
    });
}

void RemoveSubstitution(char letter) {
    letter = CheckedLetter(letter);
    EditDrivesFile([&](const TDrivesConfig& config, TIniText& ini) {
        const TDriveEntry* drive = config.Drive(letter);
        // Only a substituted letter can be removed here; network drives go through
        // DisconnectNetworkDrive.
        if (!drive || !drive->Substituted)
            throw EWinError(kErrorInvalidDrive);
        ini.EraseSection(DriveSectionName(letter));
    });
}

} // namespace orv
