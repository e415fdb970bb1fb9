/*
 * Removes an installation from its folder without asking. It deletes the list's live items inside
 * the folder, the install configuration, desktop.ini and the DISTR and $BACKUP$ trees, and then
 * every folder left without files, bottom up. All removal errors are swallowed; RemoveEmptyFolders
 * reports whether something stayed.
 */
#include "installer/engine/install/InstalledFiles.h"

#include "foundation/files/FileTool.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/lists/ProgramLstFile.h"
#include "installer/engine/setup/InstallRecords.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/text/TextCase.h"

#include <exception>
#include <vector>

namespace orv {

namespace {

void RemoveFile(const std::string& file) {
    try {
        const std::uint32_t attributes = FileAttributes(file);
        if (attributes == kInvalidAttributes || (attributes & kAttrDirectory) != 0)
            return;
        // Normal attributes are set first, so a read-only, hidden or system file can be deleted.
        SetFileAttributes(file, kAttrNormal);
        DeleteFile(file);
    } catch (const std::exception&) {
    }
}

// Removes the folders of the tree that hold no file, deepest first; true when
// a file (or a link, which is nobody's to follow) stayed in it.
bool RemoveEmptyFolders(const std::string& dir) {
    std::vector<TFileInfo> entries;
    try {
        // A folder that cannot be listed counts as holding files.
        entries = FindFiles(dir + "\\*");
    } catch (const std::exception&) {
        return true;
    }
    bool filesStayed = false;
    for (const TFileInfo& entry : entries) {
        // Folder links are not followed and, like files, make the folder stay.
        if (entry.IsDirectory() && (entry.Attributes & kAttrReparsePoint) == 0)
            filesStayed = RemoveEmptyFolders(dir + "\\" + entry.Name) || filesStayed;
        else
            filesStayed = true;
    }
    if (filesStayed)
        return true;
    // A failed removal still returns false: no file stayed, only the folder.
    try {
        const std::uint32_t attributes = FileAttributes(dir);
        SetFileAttributes(dir, attributes & ~(kAttrDirectory | kAttrReadOnly | kAttrHidden |
                                              kAttrSystem));
        RemoveDirectory(dir);
    } catch (const std::exception&) {
    }
    return false;
}

} // namespace

bool RemoveInstalledFiles(const std::string& installDir, const TProgramLstFile& list) {
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const TProgramLstFileItem& item = list.Item(i);
        if (item.Deleted())
            continue;
        try {
            const std::string target = item.TargetFor(installDir);
            // Only a target longer than the folder and starting with it, case aside, is removed.
            // With "C:\P\", "C:\P\a.exe" goes and "C:\Q\a.exe" stays.
            if (target.size() > installDir.size() &&
                SameText(target.substr(0, installDir.size()), installDir))
                RemoveFile(target);
        } catch (const std::exception&) {
            // A name that leaves the folder names nothing to remove here.
        }
    }
    RemoveFile(InstallConfigFile(installDir));
    RemoveFile(installDir + "desktop.ini");
    DeleteDirectory(installDir + "DISTR", true, true, true);
    DeleteDirectory(installDir + "$BACKUP$", true, true, true);
    return RemoveEmptyFolders(ExcludeTrailingBackslash(installDir));
}

} // namespace orv
