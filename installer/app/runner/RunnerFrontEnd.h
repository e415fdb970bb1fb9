#pragma once

#include "installer/engine/backup/RenewChain.h"
#include "platform/windows/MessageBoxRequest.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What the operation runner needs of the window it runs in: the main window
// draws rows and progress and asks the user; the headless start has no
// window. Every call comes in the thread that runs the operation, and the
// runner pumps the front end's events (ProcessMessages) from inside the
// engine's callbacks, so that the window stays live and an abort acts at the
// next progress report.
namespace orv {

// The progress controls: action and file labels and the bar.
struct TProgressView {
    std::string Action;
    std::string File;
    int Position = 0;
    int Maximum = 100;
};

// The check boxes the runner passes to the engine and to the update service.
struct TRunnerChoices {
    bool BackupFiles = false;
    bool UseRenewService = false;
    // Visible, enabled and set.
    bool GrantUsersAccess = false;
};

// The open dialog for update files.
struct TUpdateFilesRequest {
    std::string InitialDir; // empty: the dialog's own choice
    std::string Filter;     // "text|mask|text|mask..."
    std::string FileName;
    std::string DefaultExt;
};

// The save dialog for the message log.
struct TLogFileRequest {
    std::string Filter;
    std::string FileName;
};

// A backup chain chosen in the restore dialog.
struct TRestoreChoice {
    TProgramRenewChain Chain;
    bool RestoreUserFiles = false;
};

// The window an installation found at start-up is shown in.
struct TInstallationView {
    std::string Dir;
    std::string Group;
    bool BackupFiles = false;
    bool RenewService = false;
};

class TRunnerFrontEnd {
public:
    virtual ~TRunnerFrontEnd() = default;

    // Whether the main window is shown: only then rows, progress and result
    // boxes are drawn.
    virtual bool WindowShown() const = 0;
    // Handles the events waiting for the window.
    virtual void ProcessMessages() = 0;
    // An operation starts (true: the button group disabled, the abort button
    // enabled) or has ended (false).
    virtual void OperationRunning(bool running) = 0;
    // Rows from `first` on were appended to the runner's rows (one batch);
    // the last one becomes the focused row.
    virtual void RowsAdded(std::size_t first) = 0;
    virtual void RowsCleared() = 0;
    virtual void ProgressChanged(const TProgressView& view) = 0;
    // The setup description was read again: the window renews its title.
    virtual void DescriptionReloaded() = 0;
    // Closes the main window, which ends the program.
    virtual void CloseWindow() = 0;

    // A message box or a question; returns the identifier of the button.
    // Never called in automatic mode.
    virtual int Present(const TMessageBoxRequest& request) = 0;
    // The engine's file request (a TRequestFileAnswer); `path` may be changed
    // to where the file is.
    virtual int RequestFile(std::string& path, const std::string& diskLabel,
                            const std::string& caption) = 0;
    // The reboot dialog: true when the user agrees to restart now.
    virtual bool ConfirmReboot() = 0;
    // The select-directory dialog; nothing when cancelled.
    virtual std::optional<std::string> SelectDirectory(const std::string& caption,
                                                       const std::string& initialDir) = 0;
    // The restore-version dialog for the engine's installation; nothing when
    // cancelled.
    virtual std::optional<TRestoreChoice> ChooseRestore() = 0;
    // The open dialog for update files; the chosen files, none when cancelled.
    virtual std::vector<std::string> ChooseUpdateFiles(const TUpdateFilesRequest& request) = 0;
    // The save dialog for the message log; nothing when cancelled.
    virtual std::optional<std::string> ChooseLogFile(const TLogFileRequest& request) = 0;
    // The check boxes as they stand now.
    virtual TRunnerChoices Choices() const = 0;
    // An installation found at start-up is shown in the directory and group
    // controls and the check boxes.
    virtual void ShowInstallation(const TInstallationView& view) = 0;
    // Starts the computation of the drives' free space.
    virtual void StartFreeSpace() = 0;
};

} // namespace orv
