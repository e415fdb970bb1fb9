#include "foundation/files/UniSysUtils.h"
#include "installer/engine/archives/MemberFailure.h"
#include "installer/engine/archives/ZipArchive.h"
#include "installer/engine/backup/FileList.h"
#include "installer/engine/backup/PendingBackup.h"
#include "installer/engine/backup/RestoreTarget.h"
#include "installer/engine/backup/UnfinishedUpgrade.h"
#include "installer/engine/backup/VersionCode.h"
#include "installer/engine/common/SetupIniValues.h"
#include "installer/engine/setup/DeadRunLeftovers.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/text/TextCase.h"

#include <algorithm>
#include <numeric>

namespace orv {

int TOrvSetup::RecordOrder(const std::string& path) const {
    if (SameText(path, InstallDir + std::string(kSetupIniName)))
        return 2;
    return !FilesLst.empty() && SameText(path, InstallDir + FilesLst) ? 1 : 0;
}

void TOrvSetup::RestoreChain(const TProgramRenewChain& chain, bool restoreUserFiles) {
    RemoveDeadRunLeftovers(*this);
    const auto& names = chain.Names();
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        RestoreBackup(InstallDir + "$BACKUP$\\" + name->first, restoreUserFiles);
    // The installation is back where these upgrades started: an upgrade that
    // was killed is undone, and the next one of that name starts afresh.
    for (const auto& [name, item] : names) {
        TPendingBackup pending(InstallDir + "$BACKUP$\\" + name);
        if (pending.Started())
            pending.Finish();
    }
}

std::unique_ptr<TProgramRenewChain> TOrvSetup::FindRestoreChainTo(std::string_view version) {
    CompleteUnfinishedBackups();
    const std::string backupDir = InstallDir + "$BACKUP$";
    const TFileList listing = ListFiles(backupDir, Tmpl + "??????.bak");
    if (VersionComparisonForm(version) == VersionComparisonForm(Version))
        return UnfinishedUpgradeChain(backupDir, version, listing);
    return FindRestoreChain(version, Version, listing);
}

void TOrvSetup::RestoreBackup(const std::string& archivePath, bool restoreUserFiles) {
    if (!FileExists(archivePath))
        RaiseRuntime(118, "Файл \"%s\" не найден", {archivePath});
    TZipArchive archive(archivePath);
    const std::string caption = RuntimeText(90, "Восстановление файлов");
    ReportProgress(caption, " ", 0);
    const std::vector<std::string> members = archive.MemberNames();
    const bool hasList = std::any_of(members.begin(), members.end(), [this](const std::string& m) {
        return SameText(m, FilesLst);
    });
    if (hasList) {
        // Every target is known before anything is written back, so an
        // archive with a name that would leave its folder changes nothing.
        std::vector<std::string> targets;
        for (const std::string& member : members) {
            const auto target = RestoreTarget(member, InstallDir);
            if (!target)
                throw EOrvError(MemberFailureText(archivePath, member,
                                                  "имя файла ведёт за пределы каталога установки"));
            targets.push_back(*target);
        }
        archive.ExtractAs(FilesLst, TempDir + FilesLst);
        TProgramLstFile list;
        list.Load(TempDir + FilesLst, false, true);
        // The setup description and the list file name the version: written
        // back last, so that a restore killed half way still finds the newer
        // version and can be run again.
        std::vector<std::size_t> order(members.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return RecordOrder(targets[a]) < RecordOrder(targets[b]);
        });
        for (std::size_t done = 0; done < order.size(); ++done) {
            const std::size_t i = order[done];
            std::string relPath = members[i];
            std::replace(relPath.begin(), relPath.end(), '/', '\\');
            const TProgramLstFileItem* item = list.FindByRelPath(relPath);
            if (restoreUserFiles || item == nullptr || !item->HasFlag("R")) {
                const std::string extracted = TempDir + ExtractFileName(relPath);
                archive.ExtractAs(members[i], extracted);
                ReportProgress(caption, targets[i], -1);
                try {
                    CopyFileChecked(extracted, targets[i], false,
                                    item != nullptr && item->HasFlag(kVersionCheckedFlags));
                } catch (const EIgnore&) {
                }
                DeleteFile(extracted);
            }
            ReportProgress(caption, " ", static_cast<int>((done + 1) * 100 / members.size()));
        }
    }
    // Read again when next needed: the restored version may differ.
    ProgramList.reset();
    DescriptionLoaded = false;
}

} // namespace orv
