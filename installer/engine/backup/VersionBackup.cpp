/*
 * Makes the backup archive of an upgrade. OpenBackupArchive creates it at a path built from both
 * versions and stores the list file and the user files flagged "R". BackupFile adds each file
 * before it is replaced. CloseBackupArchive saves the archive and tells it whether the upgrade
 * finished. CompleteUnfinishedBackups settles archives left pending by earlier runs, and
 * BacksUpReplacedFiles decides whether any of this applies.
 */
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/backup/UnfinishedUpgrade.h"
#include "installer/engine/backup/VersionCode.h"
#include "installer/engine/common/SetupIniValues.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/files/Files.h"
#include "platform/text/TextCase.h"
#include "platform/text/TextReplace.h"

namespace orv {

namespace {

// "6.02" becomes "602".
std::string WithoutDots(std::string version) {
    ReplaceAll(version, ".", "");
    return version;
}

// Versions compare in the form of the backup names, so that 10.05 comes
// after 9.99; versions of another shape compare as text.
bool SortsBefore(const std::string& older, const std::string& newer) {
    const std::string olderForm = VersionComparisonForm(older);
    const std::string newerForm = VersionComparisonForm(newer);
    // If either version is in neither form, both compare as plain text.
    if (olderForm.empty() || newerForm.empty())
        return older < newer;
    return olderForm < newerForm;
}

} // namespace

// Only an upgrade to a newer version is backed up, and only with both switches on.
bool TOrvSetup::BacksUpReplacedFiles() const {
    return KeepUserSettings && BackupFiles && !OldVersion.empty() && !NewVersion.empty() &&
           SortsBefore(OldVersion, NewVersion);
}

std::string TOrvSetup::BackupArchivePath() const {
    // With Tmpl "xx", 6.02 to 6.03 gives "$BACKUP$\xx602603.bak", the 12-character name
    // ReadBackupName reads.
    return InstallDir + "$BACKUP$\\" + Tmpl + WithoutDots(OldVersion) + WithoutDots(NewVersion) +
           ".bak";
}

void TOrvSetup::OpenBackupArchive() {
    BackupArchive = std::make_unique<TBackupZip>(BackupArchivePath(), InstallDir);
    // Reset so that the flag Save receives belongs to this upgrade alone.
    UpgradeFinished = false;
    BackupUserFiles();
}

void TOrvSetup::BackupFile(const std::string& fileName) {
    // A file the upgrade adds has nothing to keep.
    if (!BackupArchive || !FileExists(fileName))
        return;
    if (OnProgress) {
        OnProgress(RuntimeText(86, "Резервирование файлов"), fileName, Aborted, -1, " ");
        if (Aborted != 0) {
            // In update mode the abort is raised as message 77, not as a plain user abort.
            if (UpdateMode)
                RaiseRuntime(77, "Обновление прервано пользователем");
            RaiseUserAbort();
        }
    }
    BackupArchive->Add(fileName);
}

void TOrvSetup::BackupUserFiles() {
    const std::string listFile = InstallDir + FilesLst;
    if (!FileExists(listFile))
        return;
    BackupFile(listFile);
    TProgramLstFile installed;
    installed.Load(listFile, false, true);
    const std::string caption = RuntimeText(101, "Резервирование пользовательских файлов");
    for (std::size_t i = 0; i < installed.Count(); ++i) {
        const TProgramLstFileItem& item = installed.Item(i);
        if (item.HasFlag("R"))
            BackupFile(item.TargetFor(InstallDir));
        // The percentage of list entries done: the 3rd of 4 gives 75.
        ReportProgress(caption, " ", static_cast<int>((i + 1) * 100 / installed.Count()));
    }
    ReportProgress(caption, " ", -1);
}

void TOrvSetup::CloseBackupArchive() {
    if (!BackupArchive)
        return;
    // Moved out before saving, so BackupArchive is empty even when Save fails, and a second call
    // does nothing.
    const std::unique_ptr<TBackupZip> archive = std::move(BackupArchive);
    try {
        archive->Save(UpgradeFinished);
    } catch (const std::exception& e) {
        if (OnMessage)
            OnMessage(kMessageError, e.what(), "");
    }
}

void TOrvSetup::CompleteUnfinishedBackups() {
    if (InstallDir.empty())
        return;
    // The setup description is written last: when it already names the
    // version an archive leads to, that upgrade reached its end, and nothing
    // can retry it any more.
    const std::string installed = WithoutDots(LowerCase(ReadSetupVersion(InstallDir)));
    for (const std::string& archive : UnfinishedBackupArchives(InstallDir + "$BACKUP$")) {
        const std::string name = LowerCase(ExtractFileName(archive));
        // With installed version "6.03" the suffix is "603.bak", so "xx602603.bak" completes as
        // reached its end.
        CompleteBackupArchive(archive, !installed.empty() && name.ends_with(installed + ".bak"));
    }
}

} // namespace orv
