/*
 * Copies one installation file under the engine's rules. It reports progress and honours a stop.
 * When versions are checked, it skips a target that is protected or not older. When backups are
 * kept, it skips an existing target with the same contents or backs it up. It notes new folders
 * and files in a first-install trail, and retries the copy until it succeeds or the user decides.
 * Under version checking, a file in use is swapped in through a rename and a removal at restart,
 * which sets RebootNeeded.
 */
#include "foundation/files/FileTool.h"
#include "foundation/files/FileVersion.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/install/FirstInstallTrail.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/registry/PendingFileOperations.h"
#include "platform/system/WinError.h"

namespace orv {

namespace {

void ClearReadOnly(const std::string& file) {
    const std::uint32_t attributes = FileAttributes(file);
    if (attributes != kInvalidAttributes && (attributes & kAttrReadOnly) != 0)
        SetFileAttributes(file, attributes & ~kAttrReadOnly);
}

} // namespace

// The file in use is moved aside to ".old", which goes at the next restart,
// and the new one takes its name.
bool TOrvSetup::ReplaceAtRestart(const std::string& source, const std::string& target) {
    const std::string old = ChangeFileExt(target, ".old");
    try {
        // If the target cannot be renamed aside, nothing has changed and the caller gets false.
        MoveFile(target, old, true);
    } catch (const EWinError&) {
        return false;
    }
    try {
        CopyFile(source, target, false);
        MoveFileAtRestart(old, "");
        return true;
    } catch (const EWinError&) {
        // The copy failed, so the old file is put back under its name; if even that fails, the
        // .old file is left as it is.
        try {
            MoveFile(old, target, true);
        } catch (const EWinError&) {
        }
        return false;
    }
}

void TOrvSetup::CopyFileChecked(const std::string& source, const std::string& target, bool backup,
                                bool versionCheck) {
    if (OnProgress) {
        OnProgress(RuntimeText(87, "Копирование файлов"), target, Aborted, -1, source);
        if (Aborted != 0)
            RaiseUserAbort();
    }
    const bool exists = FileExists(target);
    if (versionCheck && exists && (IsProtectedSystemFile(target) || !IsFileOlder(target, source)))
        return;
    if (backup && exists && FilesHaveSameContents(source, target))
        return;
    if (backup && exists)
        BackupFile(target);
    if (Trail != nullptr) {
        Trail->NoteFolders(ExtractFileDir(target));
        // Only a file that did not exist is noted, so undoing a first install never deletes a file
        // that was there before.
        if (!exists)
            Trail->NoteFile(target);
    }
    ForceDirs(ExtractFileDir(target));
    for (;;) {
        try {
            // Read-only is cleared before the copy so an existing target can be overwritten, and
            // again after it so the new file is left writable.
            ClearReadOnly(target);
            CopyFile(source, target, false);
            ClearReadOnly(target);
            return;
        } catch (const EWinError& e) {
            if (versionCheck && ReplaceAtRestart(source, target)) {
                RebootNeeded = true;
                return;
            }
            const std::string text =
                RuntimeText(100, "При копировании файла %s -> %s произошла ошибка (%d): %s",
                            {source, target, e.Code, std::string(e.what())});
            if (Silent)
                throw EOrvError(text);
            switch (AskUser(text, 18)) {
            case 4: // Retry
                continue;
            case 5: // Ignore
                throw EIgnore();
            default:
                RaiseUserAbort();
            }
        }
    }
}

} // namespace orv
