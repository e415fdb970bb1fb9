#include "installer/engine/backup/BackupZip.h"

#include "foundation/files/FileTool.h"
#include "foundation/files/UniSysUtils.h"
#include "platform/files/FileOperations.h"

namespace orv {

namespace {

std::string MadeFolder(const std::string& archivePath) {
    ForceDirs(ExtractFileDir(archivePath));
    return archivePath;
}

} // namespace

std::string BackupStoredName(std::string_view fileName, std::string_view installDir) {
    const std::string base = IncludeTrailingBackslash(installDir);
    if (fileName.size() > base.size() &&
        UpperCase(fileName.substr(0, base.size())) == UpperCase(base))
        return std::string(fileName.substr(base.size()));
    return std::string(fileName);
}

TBackupZip::TBackupZip(std::string archivePath, std::string installDir, std::string scratchDir)
    : ArchivePath(std::move(archivePath)), InstallDir(std::move(installDir)),
      ScratchDir(IncludeTrailingBackslash(scratchDir)), Writer(MadeFolder(ArchivePath)) {}

TBackupZip::~TBackupZip() {
    if (Saved)
        return;
    try {
        Save();
    } catch (const std::exception&) {
        DeleteDirectory(ScratchDir, true, true, true);
    }
}

void TBackupZip::Add(const std::string& fileName) {
    const std::string stored = BackupStoredName(fileName, InstallDir);
    if (!Stored.insert(stored).second)
        return;
    ForceDirs(ScratchDir);
    const std::string copy = ScratchDir + std::to_string(Stored.size());
    try {
        CopyFile(fileName, copy, false);
        Writer.AddFile(copy, stored);
    } catch (...) {
        Stored.erase(stored);
        throw;
    }
}

void TBackupZip::Save() {
    Saved = true;
    try {
        Writer.Close();
    } catch (...) {
        DeleteDirectory(ScratchDir, true, true, true);
        throw;
    }
    DeleteDirectory(ScratchDir, true, true, true);
}

} // namespace orv
