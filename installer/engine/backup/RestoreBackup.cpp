#include "foundation/files/UniSysUtils.h"
#include "installer/engine/archives/MemberFailure.h"
#include "installer/engine/archives/ZipArchive.h"
#include "installer/engine/backup/RestoreTarget.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"

#include <algorithm>

namespace orv {

void TOrvSetup::RestoreChain(const TProgramRenewChain& chain, bool restoreUserFiles) {
    const auto& names = chain.Names();
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        RestoreBackup(InstallDir + "$BACKUP$\\" + name->first, restoreUserFiles);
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
        for (std::size_t i = 0; i < members.size(); ++i) {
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
            ReportProgress(caption, " ", static_cast<int>((i + 1) * 100 / members.size()));
        }
    }
    // Read again when next needed: the restored version may differ.
    ProgramList.reset();
    DescriptionLoaded = false;
}

} // namespace orv
