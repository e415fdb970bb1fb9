/*
 * Holds the main window's state: the setup (Setup), the shown drive and directory, the option
 * check boxes, and the drive list with its free-space thread. ApplyMode fills the controls from
 * Setup for service or installation mode. ShowDirectory and DirectoryChanged keep the drive,
 * directory and option boxes consistent with each other. CheckBoxClicked writes options back only
 * in service mode. The free-space computation runs on a TExecuteThread, which the destructor joins
 * before the drive list goes.
 */
#include "installer/app/mainform/MainFormModel.h"

#include "foundation/files/FileTool.h"
#include "foundation/files/NetTools.h"
#include "foundation/files/ShTools.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/settings/OrvIni.h"
#include "installer/app/mainform/InstallDirectory.h"
#include "installer/app/start/StartupChecks.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/machine/Drives.h"

namespace orv {

namespace {

// A directory on a drive of this machine: neither a UNC name nor on a
// network or substituted drive.
bool IsLocalDirectory(std::string_view dir) {
    // The directory counts as local only when both checks fail: it is not a network path and not
    // on a substituted drive.
    return !IsNetworkPath(dir) && !IsSubstitutedDrive(dir);
}

} // namespace

TMainFormModel::TMainFormModel() = default;

// The free-space thread is joined before the drive list it fills goes.
TMainFormModel::~TMainFormModel() {
    FreeSpaceThread.reset();
}

void TMainFormModel::SetStartDirectory(std::string_view dir) {
    StartDir = dir;
}

void TMainFormModel::SetServiceAvailability(bool usable, bool handlesNetworkDrives) {
    RenewServiceUsable = usable;
    RenewServiceNetwork = handlesNetworkDrives;
    // An unusable service is also unchecked.
    RenewService.Enabled = usable;
    if (!usable)
        RenewService.Checked = false;
}

bool TMainFormModel::ServiceMode() const {
    // Without a Setup, the model is in installation mode.
    return Setup && Setup->UpdateMode;
}

void TMainFormModel::ApplyMode() {
    if (!Setup)
        return;
    const TSuppressClicks suppress(*this);
    const bool service = ServiceMode();
    // Service mode locks the drive and directory to the installed directory.
    DrivesEnabled = !service;
    DirectoryEnabled = !service;
    if (service) {
        ShowDirectory(Setup->InstallDir);
    } else {
        // The remembered values come from the "Common" section. ORVDrive defaults to "C:".
        ShowDirectory(ProposedInstallDirectory(ReadCommonIni("Common", "ORVDriveEx", ""),
                                               ReadCommonIni("Common", "ORVDrive", "C:"),
                                               Setup->DefaultDir, Setup->DefaultInstallDir));
    }
    GroupName = Setup->TargetGroup;
    BackupFiles.Checked = Setup->BackupFiles;
    // When the box is disabled, it stays unchecked, as SetServiceAvailability or DirectoryChanged
    // left it.
    if (RenewService.Enabled)
        RenewService.Checked = Setup->RenewService;
}

std::string TMainFormModel::Title() const {
    const std::string mode = ServiceMode() ? RuntimeText(176, "Обслуживание программы")
                                           : RuntimeText(146, "Установка программы");
    // Without a Setup, the title is the mode text alone.
    return Setup ? mode + " " + Setup->ProductName : mode;
}

std::string TMainFormModel::TitleWithVersion() const {
    return Setup ? Title() + " v." + Setup->Version : Title();
}

std::string TMainFormModel::FullDirectory() const {
    return FullInstallDirectory(Drive, Directory);
}

void TMainFormModel::ShowDirectory(std::string_view dir) {
    const TShownDirectory shown = SplitShownDirectory(dir);
    Directory = shown.Path;
    // A UNC path keeps the previous Drive value, which FullDirectory then ignores.
    if (!shown.Unc)
        Drive = shown.Drive;
    // In installation mode a UNC path disables the drive list, and a drive path enables it again.
    if (!ServiceMode())
        DrivesEnabled = !shown.Unc;
    DirectoryChanged();
}

void TMainFormModel::DirectoryChanged() {
    const std::string full = FullDirectory();
    // When the service cannot handle network drives, it is offered only for local directories and
    // is unchecked for a network or substituted directory.
    if (RenewServiceUsable && !RenewServiceNetwork) {
        RenewService.Enabled = IsLocalDirectory(full);
        if (!RenewService.Enabled)
            RenewService.Checked = false;
    }
    // The access option is enabled only where KeepsAccessLists accepts the directory.
    if (GrantUsersAccess.Visible)
        GrantUsersAccess.Enabled = KeepsAccessLists(full);
}

void TMainFormModel::DirectoryChosen(std::string_view dir) {
    // The chosen folder is completed with DefaultInstallDir: "D:\Apps" with "\ORV\Prog" gives
    // "D:\Apps\ORV\Prog".
    std::string_view subDir = Setup ? std::string_view(Setup->DefaultInstallDir) : "";
    if (subDir.starts_with('\\'))
        subDir.remove_prefix(1);
    ShowDirectory(CompleteBaseDirectory(dir, subDir));
}

void TMainFormModel::LoadGroups() {
    Groups = ProgramGroups();
}

void TMainFormModel::CheckBoxClicked() {
    // Clicks are ignored while SuppressCount is above zero and in installation mode.
    if (SuppressCount > 0 || !ServiceMode())
        return;
    Setup->BackupFiles = BackupFiles.Checked;
    Setup->RenewService = RenewService.Checked;
    Setup->SaveBackupOptions();
}

void TMainFormModel::StartFreeSpace(std::function<void()> done) {
    // The previous finished thread is joined by reset before a new one starts.
    if (DriveList.Computing())
        return;
    FreeSpaceThread.reset();
    // done runs on the worker thread, whether or not ComputeFreeSpace found a computation already
    // running.
    FreeSpaceThread = std::make_unique<TExecuteThread>([this, done = std::move(done)] {
        DriveList.ComputeFreeSpace();
        done();
    });
}

bool TMainFormModel::DropDownDrives() {
    // The computation runs on the calling thread only while the first entry is still a bare root.
    // It returns false when another computation is running.
    if (!DriveList.FirstEntryIsBareRoot())
        return false;
    return DriveList.ComputeFreeSpace();
}

void TMainFormModel::LanguageApplied() {
    if (!Setup)
        return;
    // The setup description is read again in the newly applied language.
    Setup->LanguageSection = LangCurrentId();
    Setup->ReadSetupDescription(true);
}

std::string TMainFormModel::HelpFile() const {
    return StartHelpFiles(StartDir).Application;
}

std::string TMainFormModel::HelpFileName() const {
    // The localized help file name follows StartDir, with "SETUP.HLP" as the default.
    return StartDir + LangGetText("Setup", "HelpFile", "SETUP.HLP");
}

} // namespace orv
