#pragma once

#include "installer/engine/backup/PendingBackup.h"
#include "platform/text/TextCase.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

// The backup archive of one upgrade: every file is kept with the bytes it had
// when it was first added. Each file goes to the archive's pending folder,
// durably, before the caller replaces it; the archive takes the copies in
// when it is saved. A run that is killed or fails keeps its pending folder,
// and the next run of the same upgrade adds to the archive instead of
// replacing it, so the old bytes of a file are never lost to a retry.
namespace orv {

// The name a file is stored under: its path relative to `installDir` when it
// lies below it (compared in upper case), its full path otherwise.
std::string BackupStoredName(std::string_view fileName, std::string_view installDir);

// Takes the copies of an unfinished run into its archive (made when
// missing). With `finished`, the run is over and its mark goes too; without,
// the mark stays so that a retry adds to the archive. Nothing happens when no
// run of that archive is pending. Raises when the archive cannot be written;
// the copies then stay where they are.
void CompleteBackupArchive(const std::string& archivePath, bool finished);

class TBackupZip {
public:
    // The archive at `archivePath` (its folder made when missing) for files
    // of `installDir`. When the last run of this archive did not finish, its
    // copies are taken in and this run adds to them; otherwise an older
    // archive of that name is deleted.
    TBackupZip(std::string archivePath, std::string installDir);
    // Takes the copies in, the run unfinished, when Save was not called; a
    // failure then is lost with the object, and the copies wait for the next
    // operation.
    ~TBackupZip();
    TBackupZip(const TBackupZip&) = delete;
    TBackupZip& operator=(const TBackupZip&) = delete;

    // Copies the file as it is now, durably; a name added before (also by an
    // earlier run of the same upgrade) keeps the bytes it had the first time.
    // Raises when it cannot be copied.
    void Add(const std::string& fileName);
    // Takes the copies into the archive; with `finished` the upgrade is done
    // and the archive may be replaced by the next upgrade of that name.
    // Raises the writer's failure.
    void Save(bool finished);

    const std::string& Path() const { return ArchivePath; }

private:
    std::string ArchivePath;
    std::string InstallDir;
    TPendingBackup Pending;
    std::set<std::string, TextLess> Stored;
    bool Saved = false;
};

} // namespace orv
