#include "foundation/files/UniSysUtils.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/files/Files.h"
#include "platform/text/TextReplace.h"

namespace orv {

namespace {

std::string WithoutDots(std::string version) {
    ReplaceAll(version, ".", "");
    return version;
}

} // namespace

std::string TOrvSetup::BackupArchivePath() const {
    return InstallDir + "$BACKUP$\\" + Tmpl + WithoutDots(OldVersion) + WithoutDots(NewVersion) +
           ".bak";
}

void TOrvSetup::OpenBackupArchive() {
    BackupArchive =
        std::make_unique<TBackupZip>(BackupArchivePath(), InstallDir, TempDir + "BACKUP\\");
    BackupUserFiles();
}

void TOrvSetup::BackupFile(const std::string& fileName) {
    if (!BackupArchive || !FileExists(fileName))
        return;
    if (OnProgress) {
        OnProgress(RuntimeText(86, "Резервирование файлов"), fileName, Aborted, -1, " ");
        if (Aborted != 0) {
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
        ReportProgress(caption, " ", static_cast<int>((i + 1) * 100 / installed.Count()));
    }
    ReportProgress(caption, " ", -1);
}

void TOrvSetup::CloseBackupArchive() {
    if (!BackupArchive)
        return;
    const std::unique_ptr<TBackupZip> archive = std::move(BackupArchive);
    try {
        archive->Save();
    } catch (const std::exception& e) {
        if (OnMessage)
            OnMessage(kMessageError, e.what(), "");
    }
}

} // namespace orv
