/*
 * Records a first install's new files and folders through the engine's Trail pointer. Unless Keep
 * is called, it removes them again when the trail is destroyed: files newest first, then folders
 * deepest first.
 */
#include "installer/engine/install/FirstInstallTrail.h"

#include "foundation/files/FileTool.h"
#include "foundation/files/UniSysUtils.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <exception>

namespace orv {

TFirstInstallTrail::TFirstInstallTrail(TFirstInstallTrail*& follower, bool first)
    : Follower(follower) {
    if (first)
        Follower = this;
}

TFirstInstallTrail::~TFirstInstallTrail() {
    // Only the trail that made itself the follower resets the pointer and undoes; a trail made for
    // an install that is not the first does nothing.
    if (Follower != this)
        return;
    Follower = nullptr;
    if (!Kept)
        Undo();
}

void TFirstInstallTrail::NoteFolders(std::string_view dir) {
    std::vector<std::string> missing;
    std::string folder = ExcludeTrailingBackslash(dir);
    while (!folder.empty() && !DirExists(folder)) {
        missing.push_back(folder);
        const std::string parent = ExcludeTrailingBackslash(ExtractFileDir(folder));
        if (parent.size() >= folder.size())
            break;
        folder = parent;
    }
    Folders.insert(Folders.end(), missing.rbegin(), missing.rend());
}

void TFirstInstallTrail::NoteFile(std::string_view file) {
    Files.emplace_back(file);
}

// Failures are left: what cannot be taken away stays, as a failed install
// left everything before.
void TFirstInstallTrail::Undo() const noexcept {
    for (auto file = Files.rbegin(); file != Files.rend(); ++file) {
        try {
            const std::uint32_t attributes = FileAttributes(*file);
            // Skips what is already gone or has become a folder.
            if (attributes == kInvalidAttributes || (attributes & kAttrDirectory) != 0)
                continue;
            if ((attributes & kAttrReadOnly) != 0)
                SetFileAttributes(*file, attributes & ~kAttrReadOnly);
            DeleteFile(*file);
        } catch (const std::exception&) {
        }
    }
    // An empty folder only: anything put there meanwhile by others stays.
    for (auto folder = Folders.rbegin(); folder != Folders.rend(); ++folder) {
        try {
            RemoveDirectory(*folder);
        } catch (const std::exception&) {
        }
    }
}

} // namespace orv
