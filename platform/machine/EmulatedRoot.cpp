/*
 * Finds the host directory of the emulated machine and fills it with its defaults the first time
 * it is needed. EmulatedRoot picks the directory from the environment and calls CreateDefaults
 * only when the drives file is absent. CreateDefaults makes the root, takes an exclusive flock on
 * a lock file inside it and checks for the drives file again, so a process that waited finds the
 * work done and returns. Otherwise it creates the default folders and hives and writes the drives
 * file last, which marks the machine as complete.
 */
#include "platform/machine/EmulatedRoot.h"

#include "platform/files/AtomicFile.h"
#include "platform/machine/DrivesFile.h"
#include "platform/registry/Registry.h"
#include "platform/shell/ShellFolders.h"
#include "platform/system/WinError.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

constexpr const char* kDrivesFile = "drives.ini";
constexpr const char* kCreateLock = ".create.lock";
constexpr const char* kDriveC = "drive_c";

// An empty HOME counts as unset; the password entry of the effective user is the fallback, and
// with neither a path-not-found error is raised.
std::filesystem::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const struct passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    throw EWinError(kErrorPathNotFound);
}

// Creates `dir` and its parents; the root may hold private settings, so the
// folders we create for it are the user's alone.
void MakeDirectories(const std::filesystem::path& dir, mode_t mode) {
    // Walks the path one component at a time, so "/a/b" tries "/", "/a", then "/a/b"; a directory
    // that already exists is passed over and keeps its own mode.
    std::filesystem::path partial;
    for (const auto& part : dir) {
        partial /= part;
        if (::mkdir(partial.c_str(), mode) != 0 && errno != EEXIST)
            RaiseHostError(errno);
    }
}

// Holds an exclusive lock for the lifetime of the object.
class TCreateLock {
public:
    // O_CREAT lets whichever process comes first create the lock file; the descriptor is closed by
    // hand on failure because a throwing constructor never reaches the destructor.
    explicit TCreateLock(const std::filesystem::path& file)
        : Fd(::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600)) {
        if (Fd < 0)
            RaiseHostError(errno);
        // A signal can interrupt the wait for the lock, which is then simply retried.
        while (::flock(Fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                const int error = errno;
                ::close(Fd);
                RaiseHostError(error);
            }
        }
    }
    TCreateLock(const TCreateLock&) = delete;
    TCreateLock& operator=(const TCreateLock&) = delete;
    ~TCreateLock() { ::close(Fd); }

private:
    int Fd;
};

// "C:\windows\system32" becomes drive_c/windows/system32 below the root.
std::filesystem::path DefaultHostFolder(const std::filesystem::path& root, TSpecialFolder folder) {
    // Drops the first three characters, the drive prefix such as "C:\", and turns backslashes into
    // host separators.
    std::string relative = SpecialFolderPath(folder).substr(3);
    for (char& ch : relative)
        if (ch == '\\')
            ch = '/';
    return root / kDriveC / relative;
}

void CreateDefaults(const std::filesystem::path& root) {
    MakeDirectories(root, 0700);
    // The lock file lives in the root, so the root must exist first; the drives file is checked
    // again under the lock because another process may have finished while this one waited.
    const TCreateLock lock(root / kCreateLock);
    if (::access((root / kDrivesFile).c_str(), F_OK) == 0)
        return;
    for (const TSpecialFolder folder :
         {TSpecialFolder::System, TSpecialFolder::CommonFiles, TSpecialFolder::CommonPrograms,
          TSpecialFolder::LocalAppData, TSpecialFolder::Documents, TSpecialFolder::UserPrograms,
          TSpecialFolder::Temp})
        MakeDirectories(DefaultHostFolder(root, folder), 0755);
    CreateMissingHives(root);
    // The drives file comes last: its presence tells every process that the
    // machine is complete.
    ReplaceFileAtomically(root / kDrivesFile, DefaultDrivesFileText());
}

} // namespace

std::filesystem::path EmulatedRootDir() {
    if (const char* root = std::getenv("ORV_ROOT"); root && *root) {
        std::filesystem::path dir = std::filesystem::path(root).lexically_normal();
        // For example "/data/orv/" normalizes to a path with an empty filename and becomes
        // "/data/orv"; "/" itself is kept.
        if (!dir.has_filename() && dir != dir.root_path())
            dir = dir.parent_path(); // no trailing "/", so that prefixes compare
        return dir;
    }
    // A relative XDG_DATA_HOME is ignored, as the XDG rules require.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data && data[0] == '/')
        return std::filesystem::path(data) / "orv";
    return HomeDir() / ".local" / "share" / "orv";
}

std::filesystem::path EmulatedRoot() {
    std::filesystem::path root = EmulatedRootDir();
    if (root.is_relative())
        root = std::filesystem::absolute(root);
    // The drives file alone decides whether the root is complete, since CreateDefaults writes it
    // last.
    if (::access((root / kDrivesFile).c_str(), F_OK) != 0)
        CreateDefaults(root);
    return root;
}

std::filesystem::path DrivesFilePath() {
    return EmulatedRoot() / kDrivesFile;
}

} // namespace orv
