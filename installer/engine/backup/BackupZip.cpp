#include "installer/engine/backup/BackupZip.h"

#include "foundation/files/FileTool.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/archives/ZipArchive.h"
#include "installer/engine/archives/ZipWriter.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"

#include <algorithm>

namespace orv {

namespace {

// Members are stored with "/", names are given with "\".
std::string StoredKey(std::string name) {
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

std::set<std::string, TextLess> ArchivedNames(const std::string& archivePath) {
    std::set<std::string, TextLess> names;
    if (FileExists(archivePath))
        for (const std::string& member : TZipArchive(archivePath).MemberNames())
            names.insert(StoredKey(member));
    return names;
}

// A new archive of the old one's members followed by the copies it lacks.
void MergeCopies(const std::string& archivePath, const std::vector<TPendingCopy>& copies,
                 const std::string& scratch) {
    TZipWriter writer(archivePath);
    std::set<std::string, TextLess> stored;
    if (FileExists(archivePath)) {
        TZipArchive old(archivePath);
        ForceDirs(scratch);
        for (const std::string& member : old.MemberNames()) {
            if (!stored.insert(StoredKey(member)).second)
                continue;
            const std::string copy = scratch + std::to_string(stored.size());
            old.ExtractAs(member, copy);
            writer.AddFile(copy, member);
        }
    }
    for (const TPendingCopy& copy : copies)
        if (stored.insert(StoredKey(copy.StoredName)).second)
            writer.AddFile(copy.Path, copy.StoredName);
    writer.Close();
}

} // namespace

std::string BackupStoredName(std::string_view fileName, std::string_view installDir) {
    const std::string base = IncludeTrailingBackslash(installDir);
    if (fileName.size() > base.size() &&
        UpperCase(fileName.substr(0, base.size())) == UpperCase(base))
        return std::string(fileName.substr(base.size()));
    return std::string(fileName);
}

void CompleteBackupArchive(const std::string& archivePath, bool finished) {
    TPendingBackup pending(archivePath);
    if (!pending.Started())
        return;
    const std::vector<TPendingCopy> copies = pending.Copies();
    if (!copies.empty() || !FileExists(archivePath)) {
        const std::string scratch = pending.Folder() + "merge\\";
        DeleteDirectory(scratch, true, true, true);
        MergeCopies(archivePath, copies, scratch);
    }
    // The archive is on the disk now: a crash from here on leaves copies it
    // already has, which the next completion skips.
    pending.Clear();
    if (finished)
        pending.Finish();
}

TBackupZip::TBackupZip(std::string archivePath, std::string installDir)
    : ArchivePath(std::move(archivePath)), InstallDir(std::move(installDir)), Pending(ArchivePath) {
    if (Pending.Started()) {
        CompleteBackupArchive(ArchivePath, false);
        Stored = ArchivedNames(ArchivePath);
        return;
    }
    // The archive of an upgrade that finished: the installation went back to
    // the old version since, so this run keeps the same bytes again.
    ForceDirs(ExtractFileDir(ArchivePath));
    if (FileExists(ArchivePath))
        DeleteFile(ArchivePath);
    Pending.Start();
}

TBackupZip::~TBackupZip() {
    if (Saved)
        return;
    try {
        CompleteBackupArchive(ArchivePath, false);
    } catch (const std::exception&) {
        // The copies stay in the pending folder for the next operation.
    }
}

void TBackupZip::Add(const std::string& fileName) {
    const std::string stored = BackupStoredName(fileName, InstallDir);
    if (!Stored.insert(StoredKey(stored)).second)
        return;
    try {
        Pending.Add(fileName, stored);
    } catch (...) {
        Stored.erase(StoredKey(stored));
        throw;
    }
}

void TBackupZip::Save(bool finished) {
    Saved = true;
    CompleteBackupArchive(ArchivePath, finished);
}

} // namespace orv
