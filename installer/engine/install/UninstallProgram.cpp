/*
 * Uninstalls the program. It reads the setup description and list, then asks the user twice unless
 * Silent. It removes the items' shortcuts and OLE registrations, deletes the files, and then
 * removes the Uninstall registry key and the installed-program record. When SourceDir is a network
 * path no files are deleted, and a warning says so at the end. In silent mode only the files of
 * the list are removed; otherwise the whole installation directory is deleted.
 */
#include "foundation/files/FileTool.h"
#include "foundation/files/NetTools.h"
#include "installer/engine/common/InstalledProgramRecords.h"
#include "installer/engine/install/InstalledFiles.h"
#include "installer/engine/install/OleServer.h"
#include "installer/engine/setup/DeadRunLeftovers.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/files/Files.h"
#include "platform/registry/Registry.h"

namespace orv {

void TOrvSetup::UninstallProgram() {
    CheckInstallDirExists();
    ReadSetupDescription(false);
    LoadProgramList();
    RemoveDeadRunLeftovers(*this);
    // Any answer other than 6 to this question throws EAbort; to the second question it raises
    // runtime message 142.
    if (!Silent &&
        AskUser(InformationText(56, "Удалить программу \"%s\" с компьютера ?", {ProductName}),
                36) != 6)
        throw EAbort();
    const bool onNetwork = IsNetworkPath(SourceDir);
    if (!Silent && !onNetwork &&
        AskUser(InformationText(57, "Bce фaйлы в кaтaлoгe \"%s\" бyдyт yдaлeны. Пpoдoлжить ?",
                                {SourceDir}),
                36) != 6)
        RaiseRuntime(142, "Удаление файлов программы отменено пользователем");
    // Checked only when files will actually be deleted.
    if (!onNetwork)
        CheckFilesFree(RuntimeText(140, "удаления"));
    if (!BeforeDelete.empty())
        RunHookProgram(SourceDir + BeforeDelete, "/BEFOREDELETE", BeforeDeleteInfo);
    for (std::size_t i = 0; i < ProgramList->Count(); ++i) {
        const TProgramLstFileItem& item = ProgramList->Item(i);
        // Deleted items and common items (flag "C" or a Dir above the installation directory) are
        // skipped, so their shortcuts and OLE registrations stay.
        if (item.Deleted() || item.IsCommon())
            continue;
        if (!item.Caption().empty())
            RemoveShortcut(item.ShortcutName());
        if (UnregOleFiles && item.HasFlag("g"))
            RegisterOleServer(item.TargetFor(InstallDir), true);
    }
    if (!onNetwork && Silent) {
        // Nobody was asked whether the folder's other files may go: they stay.
        if (RemoveInstalledFiles(InstallDir, *ProgramList))
            ReportMessage(kMessageWarning,
                          RuntimeText(239,
                                      "Файлы, не установленные программой, оставлены в каталоге "
                                      "\"%s\".",
                                      {SourceDir}));
    } else if (!onNetwork) {
        const std::uint32_t attributes = FileAttributes(InstallDir);
        if (attributes != kInvalidAttributes)
            SetFileAttributes(InstallDir, (attributes & ~kAttrDirectory) &
                                              ~(kAttrReadOnly | kAttrHidden | kAttrSystem));
        DeleteDirectory(InstallDir, true, true, true);
    }
    // The registry entry is removed in every case, network installs included.
    RegDeleteKey(TRootKey::LocalMachine,
                 "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + SectionName);
    try {
        EraseInstalledProgramRecord(SectionName);
    } catch (const std::exception& e) {
        ReportMessage(kMessageWarning, e.what());
    }
    if (onNetwork)
        ReportMessage(kMessageWarning,
                      RuntimeText(141,
                                  "По причине установки программы в сети, файлы из каталога "
                                  "\"%s\" не удалены.",
                                  {SourceDir}));
}

} // namespace orv
