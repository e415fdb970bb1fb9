#pragma once

#include "installer/app/mainform/DriveList.h"
#include "installer/app/mainform/ExecuteThread.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Everything the main window of orvsetup does without widgets: the two modes
// and the title, the directory controls, the program group, the three check
// boxes with the suppression counter, the drive list with its free-space
// thread, the language applied to the engine and the help file. The window
// writes what the user changed into it, calls the reaction and shows it.
namespace orv {

class TOrvSetup;

struct TCheckState {
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;
};

class TMainFormModel {
public:
    TMainFormModel();
    ~TMainFormModel();
    TMainFormModel(const TMainFormModel&) = delete;
    TMainFormModel& operator=(const TMainFormModel&) = delete;

    // The engine of the run (the operation runner owns it), created at
    // start-up for the start directory.
    void SetEngine(TOrvSetup* engine) { Setup = engine; }
    TOrvSetup* Engine() const { return Setup; }
    // The start directory (with its trailing backslash), where the help file lies.
    void SetStartDirectory(std::string_view dir);
    const std::string& StartDirectory() const { return StartDir; }

    // Whether the update service can take operations, and whether it also
    // takes those on network drives.
    void SetServiceAvailability(bool usable, bool handlesNetworkDrives);
    bool ServiceUsable() const { return RenewServiceUsable; }
    bool ServiceHandlesNetworkDrives() const { return RenewServiceNetwork; }

    // Service mode: the start directory is an installed copy.
    bool ServiceMode() const;
    // The mode's controls, directory, group and check boxes from the engine
    // (with the clicks suppressed) and the title.
    void ApplyMode();
    // "Установка программы NAME" or "Обслуживание программы NAME", and with " v." and the version.
    std::string Title() const;
    std::string TitleWithVersion() const;

    // The directory controls.
    std::string Drive;
    std::string Directory;
    bool DrivesEnabled = true;
    bool DirectoryEnabled = true; // edit, its buttons and the group
    std::string FullDirectory() const;
    void ShowDirectory(std::string_view dir);
    // After a change of the drive or the edit: which service and access boxes act.
    void DirectoryChanged();
    // A folder chosen by a browse button, completed with DefaultInstallDir.
    void DirectoryChosen(std::string_view dir);

    std::string GroupName;
    // The sub-folders of the Start menu programs folder.
    std::vector<std::string> Groups;
    void LoadGroups();

    TCheckState BackupFiles{true, true, true};
    TCheckState RenewService{false, true, true};
    TCheckState GrantUsersAccess{true, true, true};
    // A click on one of the three boxes: stored with the installation in
    // service mode, unless clicks are suppressed.
    void CheckBoxClicked();
    int SuppressCount = 0;

    // The drives: filled when the window is shown; the free space computed
    // by the worker thread, which calls `done` from its own thread at the end.
    TDriveList& Drives() { return DriveList; }
    void FillDrives() { DriveList.Fill(); }
    void StartFreeSpace(std::function<void()> done);
    // The list drops down: computes the free space at once when its first
    // entry still is a bare root path; true when it did.
    bool DropDownDrives();

    // A language was selected: the engine reads its description in it again.
    void LanguageApplied();
    // The application's help file in the current language, empty when none
    // exists; and the name it is looked for under.
    std::string HelpFile() const;
    std::string HelpFileName() const;

private:
    TOrvSetup* Setup = nullptr;
    std::string StartDir;
    bool RenewServiceUsable = false;
    bool RenewServiceNetwork = false;
    TDriveList DriveList;
    std::unique_ptr<TExecuteThread> FreeSpaceThread;
};

// Raises the suppression counter while it lives.
class TSuppressClicks {
public:
    explicit TSuppressClicks(TMainFormModel& model) : Model(model) { ++Model.SuppressCount; }
    ~TSuppressClicks() { --Model.SuppressCount; }
    TSuppressClicks(const TSuppressClicks&) = delete;
    TSuppressClicks& operator=(const TSuppressClicks&) = delete;

private:
    TMainFormModel& Model;
};

} // namespace orv
