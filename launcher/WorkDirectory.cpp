/*
 * Manages numbered work folders under the base folder in the temporary directory.
 * ChooseWorkDirectory first deletes a stray installer lying directly in the base. It then removes
 * every subfolder whose installer is missing or not running, and picks the first numbered folder
 * without an installer. Whether an installer is running is judged by trying to open it
 * exclusively.
 */
#include "launcher/WorkDirectory.h"

#include "foundation/files/FileTool.h"
#include "foundation/files/SysFolders.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/files/WinFile.h"
#include "platform/processes/ProgramStart.h"
#include "platform/system/WinError.h"

namespace orv {

namespace {

constexpr int kLastWorkDirectory = 100;

// In use: it cannot be opened for reading and writing with exclusive sharing,
// which a running program never can.
bool InUse(std::string_view file) {
    try {
        TWinFile open(file, kAccessRead | kAccessWrite, kShareNone, TCreation::OpenExisting);
        return false;
    } catch (const EWinError& failure) {
        // Only a missing file or path counts as not in use; any other failure, such as a sharing
        // violation or denied access, keeps the folder as in use.
        return failure.Code != kErrorFileNotFound && failure.Code != kErrorPathNotFound;
    }
}

void RemoveFinishedRuns(std::string_view base) {
    std::vector<TFileInfo> entries;
    try {
        // A missing base folder or a failed listing leaves nothing to clean, so the search for a
        // free folder still goes on.
        entries = FindFiles(std::string(base) + "*");
    } catch (const EWinError&) {
        return;
    }
    for (const auto& entry : entries) {
        if (!entry.IsDirectory()) {
            continue;
        }
        const std::string dir = std::string(base) + entry.Name + "\\";
        const std::string installer = InstallerIn(dir);
        // Any subfolder is removed when it has no installer, not only the numbered ones.
        if (installer.empty() || !InUse(installer)) {
            DeleteDirectory(dir, true, true, true);
        }
    }
}

} // namespace

std::string WorkBaseDir() {
    return GetTempDir() + "ORVSETUP.TMP\\";
}

std::string InstallerIn(std::string_view dir) {
    return ExistingProgramFile(std::string(dir) + std::string(kInstallerName));
}

std::string ChooseWorkDirectory(std::string_view base) {
    if (const std::string stray = InstallerIn(base); !stray.empty()) {
        try {
            DeleteFile(stray);
        } catch (const EWinError&) {
            // A stray copy that cannot go stays; the work folders are below.
        }
    }
    RemoveFinishedRuns(base);
    // Folders left after the cleanup that still hold an installer are taken by running copies.
    // When 0 to 99 are all taken, folder 100 is returned whether or not it is free.
    for (int n = 0; n < kLastWorkDirectory; ++n) {
        std::string candidate = std::string(base) + std::to_string(n) + "\\";
        if (InstallerIn(candidate).empty()) {
            return candidate;
        }
    }
    return std::string(base) + std::to_string(kLastWorkDirectory) + "\\";
}

} // namespace orv
