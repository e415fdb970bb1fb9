#pragma once

#include "installer/app/mainform/MainFormModel.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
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

class TMainForm : public QWidget {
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

    // The free-space computation on the worker thread; its result reaches
    // the drive list through the window's event queue.
    void StartFreeSpace();
    // The drive list and the message list as shown (for tests).
    QComboBox* DriveBox() const { return Drives; }
    TMessageList* Messages() const { return MessageList; }

    // Called once the window is on the screen (the start's message).
    std::function<void()> OnShown;
    // The language list: the chosen identifier, or nothing. Tests put their
    // choice here.
    std::function<std::optional<std::string>()> SelectLanguage;
    // The folder choice of the browse buttons, rooted at the network or at
    // the computer; false when cancelled. Tests put their choice here.
    std::function<bool(std::string& directory, const std::string& caption, bool network)>
        SelectDirectory;
    // Opens the maker's portal (default: the shell).
    std::function<void(const std::string& url)> OpenPortal;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildDirectoryControls();
    QGroupBox* BuildProgress();
    QWidget* BuildCheckBoxes();
    QWidget* BuildButtons();
    void BuildMenus();

    // Runs a reaction of the model; an error becomes the error box, and the
    // model is shown again either way.
    void React(const std::function<void()>& reaction);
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
};

} // namespace orv
