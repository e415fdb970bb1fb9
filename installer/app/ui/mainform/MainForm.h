#pragma once

#include "installer/app/dialogs/RequestFile.h"
#include "installer/app/mainform/MainFormModel.h"
#include "installer/app/runner/RunnerFrontEnd.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;

// TMainForm, the main window of orvsetup: borderless and moved by its header,
// in installation or service mode, with the directory and group controls, the
// progress group, the three check boxes, the message list and the buttons.
// Its state and reactions live in TMainFormModel; every control carries its
// name as object name.
namespace orv {

class TFormStyleController;
class TMainFormHeader;
class TMessageList;
class TOperationRunner;
struct TSelectDirectoryOptions;

// The dialogs the window opens: orvsetup's own unless tests put their
// answers here.
struct TMainFormDialogs {
    // The language list: the chosen identifier, or nothing.
    std::function<std::optional<std::string>(QWidget* owner)> SelectLanguage;
    // The folder choice; false when cancelled.
    std::function<bool(QWidget* owner, std::string& directory,
                       const TSelectDirectoryOptions& options)>
        SelectFolder;
    // Runs an open or save dialog: the host files chosen, nothing when
    // cancelled.
    std::function<std::optional<QStringList>(QFileDialog& dialog)> RunFileDialog;
};

class TMainForm : public QWidget, public TRunnerFrontEnd {
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    TMainFormModel& Model() { return State; }

    // The languages file holds no language: the language commands are hidden.
    void SetLanguagesAvailable(bool available);
    // Texts, header picture and the engine's description in the current
    // language; the title renewed.
    void ApplyLanguage();
    // The mode of the engine's description: controls, directory, group,
    // check boxes and title.
    void ShowMode();
    // The title, the window caption and the button hints after the
    // description was read again.
    void RenewTitle();
    // The start's facts: the service box and the access box.
    void SetServiceAvailability(bool usable, bool handlesNetworkDrives);
    void SetGrantUsersAccessOffered(bool offered);
    // "/BACKUPFILES", "/GUE".
    void SetBackupFiles(bool checked);
    void SetGrantUsersAccess(bool checked);

    // The drive list and the message list as shown (for tests).
    QComboBox* DriveBox() const { return Drives; }
    TMessageList* Messages() const { return MessageList; }

    // The operation runner of the run, with this window as its front end:
    // the operation buttons, the abort button and the list's menu act
    // through it. The engine is the runner's once it created it.
    void AttachRunner(TOperationRunner& runner);

    // Called once the window is on the screen (the start's message), and
    // when it has closed.
    std::function<void()> OnShown;
    std::function<void()> OnClosed;
    TMainFormDialogs Dialogs;

    // The operation runner's front end.
    bool WindowShown() const override;
    void ProcessMessages() override;
    void OperationRunning(bool running) override;
    void RowsAdded(std::size_t first) override;
    void RowsCleared() override;
    void ProgressChanged(const TProgressView& view) override;
    void DescriptionReloaded() override;
    void CloseWindow() override;
    int Present(const TMessageBoxRequest& request) override;
    int RequestFile(std::string& path, const std::string& diskLabel,
                    const std::string& caption) override;
    bool ConfirmReboot() override;
    std::optional<std::string> SelectDirectory(const std::string& caption,
                                               const std::string& initialDir) override;
    std::optional<TRestoreChoice> ChooseRestore() override;
    std::vector<std::string> ChooseUpdateFiles(const TUpdateFilesRequest& request) override;
    std::optional<std::string> ChooseLogFile(const TLogFileRequest& request) override;
    TRunnerChoices Choices() const override;
    void ShowInstallation(const TInstallationView& view) override;
    void StartFreeSpace() override;
    // Opens the maker's portal (default: the shell).
    std::function<void(const std::string& url)> OpenPortal;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildDirectoryControls();
    QGroupBox* BuildProgress();
    QWidget* BuildCheckBoxes();
    QWidget* BuildButtons();
    void BuildMenus();

    // Runs a reaction of the model; an error becomes the error box, and the
    // model is shown again either way.
    void React(const std::function<void()>& reaction);
    // A button of the runner: its errors in the error box, a silent abort
    // without one.
    void RunButton(const std::function<void()>& click);
    void ShowState();
    void ShowTexts();
    void ShowHeaderPicture();
    void FillDriveBox();
    void FreeSpaceKnown();
    void DrivesDroppedDown();
    void Browse(bool network);
    void CheckBoxClicked();
    void ShowHelp();
    void ChooseLanguage();
    void ToggleLayout();
    void ColorChanged();
    QLineEdit* FocusedEdit() const;
    // "Заказать": the update order dialog for the installed program.
    void OrderUpdates();

    TMainFormModel State;
    TOperationRunner* Runner = nullptr;
    TRequestFileMemory RequestMemory;
    TMainFormHeader* Header = nullptr;
    QLabel* InstallDirLabel = nullptr;
    QComboBox* Drives = nullptr;
    QLineEdit* DirectoryEdit = nullptr;
    QToolButton* LocalButton = nullptr;
    QToolButton* NetworkButton = nullptr;
    QComboBox* GroupBox = nullptr;
    QGroupBox* Progress = nullptr;
    QLabel* ActionName = nullptr;
    QLabel* CurrentFile = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* AbortButton = nullptr;
    QCheckBox* BackupBox = nullptr;
    QCheckBox* ServiceBox = nullptr;
    QCheckBox* AccessBox = nullptr;
    TMessageList* MessageList = nullptr;
    QWidget* InstallButtons = nullptr;
    QWidget* ServiceButtons = nullptr;
    QPushButton* SubscribeButton = nullptr;
    QMenu* MessagesMenu = nullptr;
    QMenu* WindowMenu = nullptr;
    QAction* LanguageItem = nullptr;
    QAction* LanguageSeparator = nullptr;
    QPushButton* LanguageButton = nullptr;
    TFormStyleController* StyleController = nullptr;
    bool LanguagesAvailable = true;
    bool ShownOnce = false;
    bool ClosingForRunner = false;
};

} // namespace orv
