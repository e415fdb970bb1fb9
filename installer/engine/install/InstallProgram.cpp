/*
 * Starts a full install or a workstation setup. Both check their folders, read the setup
 * description, load the program list, clear a dead run's leftovers and reset file operations. Each
 * then collects the items to install and hands them to CopyProgramFiles, with station set only for
 * the workstation.
 */
#include "foundation/files/FileTool.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/setup/DeadRunLeftovers.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/text/TextCase.h"
#include "platform/text/TextTrim.h"

namespace orv {

void TOrvSetup::InstallProgram(std::string_view installDir, std::string_view group) {
    if (Trim(SourceDir).empty())
        RaiseRuntime(134, "Не указан каталог дистрибутива");
    if (!DirExists(SourceDir))
        RaiseRuntime(133, "Каталог дистрибутива \"%s\" не найден", {SourceDir});
    const std::string dir(Trim(installDir));
    if (dir.empty())
        throw EOrvError(InformationText(63, "Не указан каталог установки программы"));
    const std::string withoutSlash = ExcludeTrailingBackslash(dir);
    // A folder that, without its trailing backslash, equals its own drive is a drive or share root
    // and is refused; "C:\", for example, gives "C:".
    if (SameText(withoutSlash, ExtractFileDrive(withoutSlash)))
        throw EOrvError(InformationText(
            62, "Программа не может быть установлена в корневой каталог диска или сетевого "
                "ресурса"));
    SetInstallDir(dir);
    CompleteUnfinishedBackups();
    ReadSetupDescription(false);
    LoadProgramList();
    // A given group replaces TargetGroup after the description has been read.
    if (!group.empty())
        TargetGroup = std::string(group);
    RemoveDeadRunLeftovers(*this);
    ResetFileOperation();
    for (std::size_t i = 0; i < ProgramList->Count(); ++i)
        InstallItems.Add(ProgramList->Item(i));
    // When installing from a removable disk, items are reordered with OrderByDisk so that the
    // copies follow the disk order.
    if (FromRemovableDisk) {
        const std::vector<TProgramLstFileItem*> ordered = OrderByDisk(InstallItems);
        InstallItems.Clear();
        for (TProgramLstFileItem* item : ordered)
            InstallItems.Add(*item);
    }
    CopyProgramFiles(false);
}

void TOrvSetup::CheckInstallDirExists() const {
    // Checks SourceDir, reporting problems with the installation-folder messages 63 and 138.
    if (Trim(SourceDir).empty())
        throw EOrvError(InformationText(63, "Не указан каталог установки программы"));
    if (!DirExists(SourceDir))
        RaiseRuntime(138, "Каталог установки программы \"%s\" не найден", {SourceDir});
}

void TOrvSetup::SetupStation() {
    CheckInstallDirExists();
    ReadSetupDescription(false);
    LoadProgramList();
    RemoveDeadRunLeftovers(*this);
    ResetFileOperation();
    for (std::size_t i = 0; i < ProgramList->Count(); ++i) {
        TProgramLstFileItem& item = ProgramList->Item(i);
        // A workstation takes only local items, items with a caption for shortcuts, and those
        // HasFlag accepts for "gha", the OLE, help and assembly flags that CopyCounted queues.
        if (item.IsLocal() || !item.Caption().empty() || item.HasFlag("gha"))
            InstallItems.Add(item);
    }
    CopyProgramFiles(true);
}

} // namespace orv
