/*
 * Installs the program's files. CopyProgramFiles checks for an installed copy and for busy files,
 * runs the before-install hook and opens a backup archive if needed. It copies each item through
 * CopyCounted with progress by length, deletes the items marked "D", copies the record files last
 * in their order, and then finishes registrations and records. A first install is followed by a
 * TFirstInstallTrail, so a failed or stopped run takes away what it made. CopyItem decides per
 * item whether it goes to the folder, to the DISTR copy, or both.
 */
#include "foundation/files/FileTool.h"
#include "foundation/files/ShTools.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/common/InstalledProgramRecords.h"
#include "installer/engine/common/SetupIniValues.h"
#include "installer/engine/install/FirstInstallTrail.h"
#include "installer/engine/lists/DistrNameIndex.h"
#include "installer/engine/lists/ItemLengths.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/InstallRecords.h"
#include "installer/engine/setup/OrvSetup.h"
#include "installer/engine/setup/ScopeEnd.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/files/WinFile.h"
#include "platform/machine/Drives.h"
#include "platform/system/WinError.h"

#include <algorithm>

namespace orv {

namespace {

// The temporary handle closes at once; opening for reading and writing with no sharing succeeds
// only when no one else holds the file.
bool CanOpenExclusively(const std::string& file) {
    try {
        TWinFile(file, kAccessRead | kAccessWrite, kShareNone, TCreation::OpenExisting);
        return true;
    } catch (const EWinError&) {
        return false;
    }
}

void DeleteQuietly(const std::string& file) {
    try {
        if (FileExists(file))
            DeleteFile(file);
    } catch (const EWinError&) {
    }
}

// An update run stops with message 77; any other run stops with the generic user-abort error.
[[noreturn]] void RaiseStopped(bool updating) {
    if (updating)
        throw EUserAbort(RuntimeText(77, "Обновление прервано пользователем"));
    RaiseUserAbort();
}

} // namespace

void TOrvSetup::DetectInstalledCopy() {
    // Only a folder whose install configuration names this same product counts as an installed
    // copy, and an update run never asks.
    if (UpdateMode || !FileExists(InstallConfigFile(InstallDir)) ||
        ReadSetupProduct(InstallDir) != ProductSection)
        return;
    if (!KeepUserSettings) {
        if (Silent) {
            KeepUserSettings = true;
        } else {
            const int answer =
                AskUser(RuntimeText(123,
                                    "В каталоге %s обнаружена установленная версия программы "
                                    "\"%s\".#13#10Установить программу с сохранением установок "
                                    "пользователя ?",
                                    {InstallDir, ProductName}),
                        35);
            // An answer of 2 stops the install; 6 keeps the user settings, and any other answer
            // installs over them.
            if (answer == 2)
                RaiseUserAbort();
            KeepUserSettings = answer == 6;
        }
    }
    if (KeepUserSettings) {
        OldVersion = ReadSetupVersion(InstallDir);
        NewVersion = Version;
        if (!Silent && GenDistrBeforeUpgrade)
            OfferDistributionFirst();
    }
}

void TOrvSetup::OfferDistributionFirst() {
    if (OldVersion == Version)
        return;
    const std::string text = RuntimeText(
        124,
        "Перед %s рекомендуется создать дистрибутив установленной версии программы.#13#10"
        "Дистрибутив даст возможность восстановить версию, установленную до новой "
        "установки#13#10программы. Создать дистрибутив ?",
        {RuntimeText(125, "установкой")});
    if (AskUser(text, 36) != 6)
        return;
    // A second engine works on the installed folder, sharing this run's callbacks and language,
    // and builds a distribution of the installed version into its default distribution folder.
    TOrvSetup installed(InstallDir);
    installed.OnMessage = OnMessage;
    installed.OnProgress = OnProgress;
    installed.LanguageSection = LanguageSection;
    installed.ReadSetupDescription(false);
    installed.BuildDistribution(installed.DefaultDistrDir());
}

void TOrvSetup::CheckFilesFree(const std::string& purposeText) {
    // Only live items with flag "k" are checked, and each is asked about until it is free,
    // missing, or the user stops.
    for (std::size_t i = 0; i < ProgramList->Count(); ++i) {
        const TProgramLstFileItem& item = ProgramList->Item(i);
        if (item.Deleted() || !item.HasFlag("k"))
            continue;
        const std::string target = item.TargetFor(InstallDir);
        for (;;) {
            const std::uint32_t attributes = FileAttributes(target);
            if (attributes == kInvalidAttributes)
                break;
            if ((attributes & kAttrReadOnly) != 0)
                SetFileAttributes(target, attributes & ~kAttrReadOnly);
            if (CanOpenExclusively(target))
                break;
            const std::string text =
                RuntimeText(126,
                            "Файл \"%s\" используется (или недостаточно прав для записи в каталог)."
                            "#13#10Для %s требуется освободить файл.",
                            {target, purposeText});
            // A silent run cannot ask, so a busy file fails the install; answer 4 checks again,
            // and any other answer stops.
            if (Silent)
                throw EOrvError(text);
            if (AskUser(text, 21) != 4)
                RaiseUserAbort();
        }
    }
}

void TOrvSetup::CopyItem(TProgramLstFileItem& item, bool station) {
    const std::string target = item.TargetFor(InstallDir);
    const std::string distrCopy = DistrCopyDir + item.DistrName();
    item.TargetPath = target;
    if (OnProgress) {
        OnProgress(RuntimeText(87, "Копирование файлов"), target, Aborted, -1, " ");
        if (Aborted != 0)
            RaiseUserAbort();
    }
    TSourceFile source;
    bool toDistr = false;
    bool toTarget = false;
    // A workstation copies from the DISTR copy into the folder, and only for local items.
    if (station) {
        source.Path = distrCopy;
        toTarget = item.IsLocal();
    } else if (item.Patched) {
        source.Path = target;
        toDistr = item.OldItem != nullptr && item.FlagsChanged() &&
                  item.HasFlag(kKeepDistrCopyFlags) &&
                  !item.OldItem->HasFlag(kKeepDistrCopyFlags) && FileExists(target);
    } else {
        // Otherwise a kept copy always goes to DISTR. The target is written unless user settings
        // are kept, the item is not replace-always, and a file is already there.
        toDistr = item.HasFlag(kKeepDistrCopyFlags);
        toTarget = !(KeepUserSettings && !item.HasFlag(kReplaceAlwaysFlags) && FileExists(target));
        // The source is fetched only when something will be copied, since it may be a temporary
        // file.
        if (toDistr || toTarget)
            source = SourceFileFor(item);
    }
    // Runs on every exit, also after a failed copy, so a temporary source never stays behind.
    const TScopeEnd removeTemporary([&source] {
        if (source.Temporary)
            DeleteQuietly(source.Path);
    });
    const bool backup = BackupArchive != nullptr;
    // The DISTR copy is never version-checked; the target is version-checked only for items with
    // the version-checked flags.
    if (toDistr)
        CopyFileChecked(source.Path, distrCopy, backup, false);
    if (toTarget)
        CopyFileChecked(source.Path, target, backup, item.HasFlag(kVersionCheckedFlags));
}

void TOrvSetup::DeleteMarkedFiles() {
    TProgramLstFile& list = RenewList ? *RenewList : *ProgramList;
    const TDistrNameIndex byDistrName(list);
    // Without the folder no copy is there to delete, and asking for each would
    // search the installation folder for it once per item.
    const bool hasDistrCopies = DirExists(DistrCopyDir);
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const TProgramLstFileItem& item = list.Item(i);
        if (!item.HasFlag("D"))
            continue;
        std::string target;
        std::string distrCopy;
        try {
            target = item.TargetFor(InstallDir);
            distrCopy = DistrCopyDir + item.DistrName();
        } catch (const EOrvError&) {
            continue; // a name that leaves its folder names nothing of ours
        }
        if (OnProgress) {
            OnProgress(RuntimeText(137, "Удаление файла"), target, Aborted, -1, " ");
            if (Aborted != 0)
                RaiseUserAbort();
        }
        DeleteQuietly(target);
        // A DISTR copy is removed only when the index finds no other item for it, so a copy still
        // named by another item stays.
        if (hasDistrCopies && byDistrName.FindOther(item) == nullptr)
            DeleteQuietly(distrCopy);
    }
}

void TOrvSetup::CopyProgramFiles(bool station) {
    const TScopeEnd end([this] { EndFileOperation(); });
    if (!station) {
        DetectInstalledCopy();
        CheckFilesFree(RuntimeText(128, "установки"));
    }
    // The trail follows only a first install: not a workstation, not an update, and no install
    // configuration in the folder yet.
    TFirstInstallTrail trail(Trail,
                             !station && !UpdateMode && !FileExists(InstallConfigFile(InstallDir)));
    // The folders are noted before ForceDirs, so only the folders it creates are taken away again.
    if (Trail != nullptr)
        Trail->NoteFolders(InstallDir);
    ForceDirs(InstallDir);
    if (!BeforeInstall.empty())
        RunHookProgram(SourceDir + BeforeInstall, "/BEFOREINSTALL", BeforeInstallInfo);
    if (BacksUpReplacedFiles()) {
        ReportMessage(kMessageInformation, RuntimeText(86, "Резервирование файлов"));
        OpenBackupArchive();
    }
    std::int64_t total = 0;
    for (std::size_t i = 0; i < InstallItems.Count(); ++i)
        total = AddLength(total, InstallItems.Item(i).ItemLength());
    if (OnProgress)
        OnProgress(RuntimeText(87, "Копирование файлов"), " ", Aborted, 0, " ");
    std::int64_t done = 0;
    // The setup description and the list file say which version is
    // installed: they come last, so that a run killed before the end still
    // finds the old version, and its next run upgrades (and backs up) the rest.
    std::vector<TProgramLstFileItem*> records;
    for (std::size_t i = 0; i < InstallItems.Count(); ++i) {
        TProgramLstFileItem& item = InstallItems.Item(i);
        if (item.HasFlag("D"))
            continue;
        if (RecordOrder(item) > 0) {
            records.push_back(&item);
            continue;
        }
        CopyCounted(item, station, total, done);
    }
    DeleteMarkedFiles();
    // The stable sort keeps list order among records of equal order.
    std::stable_sort(records.begin(), records.end(),
                     [this](const TProgramLstFileItem* a, const TProgramLstFileItem* b) {
                         return RecordOrder(*a) < RecordOrder(*b);
                     });
    for (TProgramLstFileItem* item : records)
        CopyCounted(*item, station, total, done);
    // A stop asked for during the last file comes back with its last progress
    // report: the run ends stopped, never as finished without its records.
    if (Aborted != 0)
        RaiseStopped(UpdateMode);
    // Only now is the trail kept. Any exception before this point lets its destructor undo the
    // first install, while a failure in FinishInstall leaves the files.
    trail.Keep();
    FinishInstall();
    UpgradeFinished = true;
}

int TOrvSetup::RecordOrder(const TProgramLstFileItem& item) const {
    try {
        return RecordOrder(item.TargetFor(InstallDir));
    } catch (const EOrvError&) {
        return 0; // a name that leaves its folder is refused when copied
    }
}

void TOrvSetup::CopyCounted(TProgramLstFileItem& item, bool station, std::int64_t total,
                            std::int64_t& done) {
    // A skipped file (EIgnore) is reported as a warning and still counted as done, and stops pass
    // through unchanged. Any other failure stops the install as message 71, naming the target, or
    // the list path when no target was set yet.
    try {
        CopyItem(item, station);
        // Each copied item is queued for the later steps: for a shortcut when it has a caption or
        // a changed shortcut, and for OLE, assembly or help registration by flags "g", "a" and
        // "h".
        if (!item.Caption().empty() || item.ShortcutChanged())
            ShortcutItems.Add(item);
        if (item.HasFlag("g"))
            OleItems.Add(item);
        if (item.HasFlag("a"))
            AsmItems.Add(item);
        if (item.HasFlag("h"))
            HelpItems.Add(item);
    } catch (const EIgnore&) {
        ReportMessage(kMessageWarning,
                      RuntimeText(136, "Установка файла %s пропущена", {item.TargetPath}));
    } catch (const EAbort&) {
        throw;
    } catch (const EUserAbort&) {
        throw;
    } catch (const std::exception& e) {
        throw EOrvError(RuntimeText(
            71, "Ошибка установки файла %s: %s",
            {item.TargetPath.empty() ? item.RelPath() : item.TargetPath, std::string(e.what())}));
    }
    done = AddLength(done, item.ItemLength());
    if (OnProgress)
        OnProgress(RuntimeText(87, "Копирование файлов"), "", Aborted, LengthPercent(done, total),
                   " ");
}

// Runs after all copies. A failed renew file-type registration is only a warning, and the install
// configuration is written only outside update mode. The after-install hook runs from the
// installed folder, just before the final 100 percent.
void TOrvSetup::FinishInstall() {
    CreateShortcuts();
    RegisterItems();
    if (GrantUsersAccess && KeepsAccessLists(InstallDir))
        GrantRights();
    if (UpdateMode)
        ReadSetupDescription(true);
    try {
        RegisterRenewFileType();
    } catch (const std::exception& e) {
        ReportMessage(kMessageWarning, e.what());
    }
    DecorateFolders();
    WriteUninstallEntry();
    if (!UpdateMode)
        WriteInstallConfig(InstallDir, ProductSection,
                           {SectionName, TargetGroup, BackupFiles, RenewService});
    WriteRecords();
    NotifyAssociationsChanged();
    if (!AfterInstall.empty())
        RunHookProgram(InstallDir + AfterInstall, "/AFTERINSTALL", AfterInstallInfo);
    if (OnProgress)
        OnProgress(" ", " ", Aborted, 100, " ");
}

// Each record is written on its own, so a failure of one is a warning and the other is still
// tried.
void TOrvSetup::WriteRecords() {
    try {
        WriteInstalledProgramRecord(SectionName, InstallDir, ProductSection, Version);
    } catch (const std::exception& e) {
        ReportMessage(kMessageWarning, e.what());
    }
    try {
        WriteStationRecord(InstallDir, Version);
    } catch (const std::exception& e) {
        ReportMessage(kMessageWarning, e.what());
    }
}

} // namespace orv
