#pragma once

#include "installer/engine/archives/ZipWriter.h"
#include "platform/text/TextCase.h"

#include <set>
#include <string>
#include <string_view>

// A backup archive being written: every file is stored with the bytes it has
// when it is added. The writer reads its sources only when the archive is
// written, after the files have been overwritten, so each file is copied
// aside at once and the copy is what gets packed.
namespace orv {

// The name a file is stored under: its path relative to `installDir` when it
// lies below it (compared in upper case), its full path otherwise.
std::string BackupStoredName(std::string_view fileName, std::string_view installDir);

class TBackupZip {
public:
    // The archive at `archivePath` (its folder made when missing) for files of
    // `installDir`; the copies wait in `scratchDir`, which is removed at the
    // end. An archive of that name is replaced when this one is saved.
    TBackupZip(std::string archivePath, std::string installDir, std::string scratchDir);
    // Saves when Save was not called; a failure then is lost with the object.
    ~TBackupZip();
    TBackupZip(const TBackupZip&) = delete;
    TBackupZip& operator=(const TBackupZip&) = delete;

    // Adds the file as it is now; a name added again keeps the bytes it had
    // the first time (the version being replaced). Raises when it cannot be
    // copied.
    void Add(const std::string& fileName);
    // Writes the archive beside its name and renames it; raises the writer's
    // failure.
    void Save();

    const std::string& Path() const { return ArchivePath; }

private:
    std::string ArchivePath;
    std::string InstallDir;
    std::string ScratchDir;
    TZipWriter Writer;
    std::set<std::string, TextLess> Stored;
    bool Saved = false;
};

} // namespace orv
