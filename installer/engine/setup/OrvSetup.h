#pragma once

#include "installer/engine/archives/DistrSource.h"
#include "installer/engine/backup/BackupZip.h"
#include "installer/engine/backup/RenewChain.h"
#include "installer/engine/lists/ProgramLstFile.h"
#include "installer/engine/lists/ProgramLstFileItems.h"
#include "installer/engine/setup/EngineEvents.h"
#include "installer/engine/setup/SetupDescription.h"
#include "installer/engine/setup/SetupOperation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The engine object: one product's setup description, the state of one run
// and the operations on it. It owns no window: progress, messages, questions
// and file requests go through the host's callbacks, with plain message
// boxes and exceptions when a callback is missing.
namespace orv {

class TFirstInstallTrail;

class TOrvSetup : public TDistrSource, public TSetupDescription {
public:
    // On the distribution directory, or on an installation (update mode).
    explicit TOrvSetup(std::string_view dir);
    ~TOrvSetup() override;
    TOrvSetup(const TOrvSetup&) = delete;
    TOrvSetup& operator=(const TOrvSetup&) = delete;

    // Set-up by the host.
    void SetInstallDir(std::string_view dir);
    void ReadInstallConfig();
    void SaveBackupOptions();
    void SetOperation(TSetupOperation kind);
    bool ReadSetupDescription(bool force);
    void LoadProgramList();
    std::string DefaultDistrDir() const;
    // Stores the folder as the one to build distributions in, after the
    // checks of a build (messages 205 to 207).
    void SaveDistrDir(std::string_view dir);

    // The operations.
    void InstallProgram(std::string_view installDir, std::string_view group);
    void SetupStation();
    void UninstallProgram();
    void CheckProgram();
    // Brings the installation (the engine's directory) to the next version
    // with an update file (".rnw", or its first volume ".rn1").
    void UpdateProgram(std::string_view fileName);
    void CopyProgramFiles(bool station);
    void CopyFileChecked(const std::string& source, const std::string& target, bool backup,
                         bool versionCheck);
    void BuildDistribution(const std::string& targetDir);

    // Backups of the versions an install replaces, and their restore.
    // Whether this run keeps what it replaces: an upgrade to a later version
    // with backups on.
    bool BacksUpReplacedFiles() const;
    // "$BACKUP$\" + Tmpl + the old and the new version without dots + ".bak".
    std::string BackupArchivePath() const;
    // Opens the backup archive and stores the list file and the user files.
    void OpenBackupArchive();
    void BackupFile(const std::string& fileName);
    void BackupUserFiles();
    // Saves the backup archive; a failure is reported, never raised.
    void CloseBackupArchive();
    // Takes the copies of runs that were killed into their archives; every
    // operation on an installation starts with it. Raises when an archive
    // cannot be written (the copies stay).
    void CompleteUnfinishedBackups();
    void RestoreChain(const TProgramRenewChain& chain, bool restoreUserFiles);
    // The chain that brings the installation back to `version`: the
    // shortest chain of the backups, or, when the installation still names
    // `version` because an upgrade from it was killed, that upgrade's archive.
    std::unique_ptr<TProgramRenewChain> FindRestoreChainTo(std::string_view version);
    void RestoreBackup(const std::string& archivePath, bool restoreUserFiles);

    // Reporting.
    void ReportProgress(const std::string& caption, const std::string& text, int percent,
                        const std::string& extra = " ");
    void ReportMessage(int kind, const std::string& text, const std::string& extra = "");
    int AskUser(const std::string& text, unsigned flags);
    void RunHookProgram(const std::string& file, std::string_view parameter,
                        const std::string& info);

    // Directories, with trailing backslashes.
    std::string InstallDir;
    std::string DistrCopyDir;
    std::string SectionName;
    std::string LanguageSection;

    std::unique_ptr<TProgramLstFile> ProgramList;
    std::unique_ptr<TProgramLstFile> RenewList;
    TProgramLstFileItems InstallItems;
    TProgramLstFileItems ShortcutItems;
    TProgramLstFileItems OleItems;
    TProgramLstFileItems AsmItems;
    TProgramLstFileItems HelpItems;

    TSetupOperation OperationKind = opNone;
    int Aborted = 0;
    bool KeepUserSettings = false;
    bool BackupFiles = false;
    bool RenewService = false;
    bool GrantUsersAccess = false;
    bool RebootNeeded = false;
    bool FromRemovableDisk = false;
    std::string OldVersion;
    std::string NewVersion;
    // Where the versions replaced by an install or an update are kept.
    std::unique_ptr<TBackupZip> BackupArchive;
    // The upgrade that the backup archive keeps has reached its end.
    bool UpgradeFinished = false;
    // What a first install made, while it copies.
    TFirstInstallTrail* Trail = nullptr;

    TProgressEvent OnProgress;
    TMessageEvent OnMessage;
    TQuestionEvent OnQuestion;

private:
    void ResetFileOperation();
    void EndFileOperation();
    void DetectInstalledCopy();
    void OfferDistributionFirst();
    void CheckFilesFree(const std::string& purposeText);
    void CopyItem(TProgramLstFileItem& item, bool station);
    // Copies the item and adds its length to `done` for the progress.
    void CopyCounted(TProgramLstFileItem& item, bool station, std::int64_t total,
                     std::int64_t& done);
    // The files that name the installed version are written after all
    // others: the list file (1), then the setup description (2); 0 for any
    // other file.
    int RecordOrder(const std::string& path) const;
    int RecordOrder(const TProgramLstFileItem& item) const;
    void DeleteMarkedFiles();
    void FinishInstall();
    void CreateShortcuts();
    void RemoveShortcut(const std::string& name);
    void RegisterItems();
    void GrantRights();
    void WriteUninstallEntry();
    void WriteRecords();
    void RegisterRenewFileType();
    void DecorateFolders();
    bool ReplaceAtRestart(const std::string& source, const std::string& target);
    void CheckInstallDirExists() const;
    std::string UpdateFileFor(std::string_view fileName);
    bool RenewCommands(const std::string& file, std::string& toVersion);

    bool DescriptionLoaded = false;
};

} // namespace orv
