// The main window as the operation runner's front end, and its buttons.
#include "foundation/core/Errors.h"
#include "foundation/processes/WinTools.h"
#include "installer/app/runner/OperationRunner.h"
#include "installer/app/ui/dialogs/RebootWindowsDialog.h"
#include "installer/app/ui/dialogs/RequestFileDialog.h"
#include "installer/app/ui/dialogs/RestoreVersionDialog.h"
#include "installer/app/ui/dialogs/SelectDirectoryDialog.h"
#include "installer/app/ui/mainform/MainForm.h"
#include "installer/app/ui/mainform/MessageList.h"
#include "platform/machine/PathMapping.h"
#include "platform/system/WinError.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace orv {

namespace {

// A short helper that converts engine strings into the Qt text the controls show.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// "text|mask|text|mask" as the platform's file dialogs took it, in Qt's form
// "text (mask);;text (mask)".
QString QtFilter(const std::string& filter) {
    // Empty parts are skipped, and a trailing text with no mask is dropped. For example,
    // "Logs|*.log;*.txt|All|*.*" becomes "Logs (*.log *.txt);;All (*.*)".
    const QStringList parts = Q(filter).split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(';', ' ') +
                       QStringLiteral(")");
    return filters.join(QStringLiteral(";;"));
}

// The host folder of a Windows path for a file dialog; empty when the
// machine cannot reach it.
QString HostFolder(const std::string& windowsPath) {
    if (windowsPath.empty())
        return {};
    // HostPath reports an unreachable path by throwing EWinError. Here that becomes an empty
    // folder, so the dialog opens at its own default place.
    try {
        return QString::fromStdString(HostPath(windowsPath).string());
    } catch (const EWinError&) {
        return {};
    }
}

// This reverses the host mapping, so the runner always receives Windows paths from the file
// dialogs.
std::string WindowsPathOf(const QString& hostFile) {
    return WindowsPathOfHost(hostFile.toStdString());
}

} // namespace

void TMainForm::AttachRunner(TOperationRunner& runner) {
    Runner = &runner;
    // The model receives the runner's engine before any button is wired, so the first click
    // already sees it.
    State.SetEngine(Runner->Engine());
    // Each button is looked up by its object name. The lambda reads Runner and State only when
    // clicked, so the directory and group are taken as they stand at that moment.
    const auto button = [this](const char* name, std::function<void()> click) {
        connect(findChild<QPushButton*>(name), &QPushButton::clicked, this,
                [this, click = std::move(click)] { RunButton(click); });
    };
    button("btnInstall", [this] { Runner->Install(State.FullDirectory(), State.GroupName); });
    button("btnUpgrade", [this] { Runner->Upgrade(); });
    button("btnCheck", [this] { Runner->RunOperation(opCheck, "", "", true, false); });
    button("btnStation", [this] { Runner->RunOperation(opStation, "", "", true, false); });
    button("btnUninstall", [this] { Runner->RunOperation(opUninstall, "", "", true, false); });
    button("btnRepair", [this] { Runner->RunOperation(opRestore, "", "", true, false); });
    button("btnBuildDistr", [this] { Runner->BuildDistribution(false); });
    connect(AbortButton, &QPushButton::clicked, this,
            [this] { RunButton([this] { Runner->Abort(); }); });
    connect(findChild<QAction*>("miSaveLogToFile"), &QAction::triggered, this,
            [this] { RunButton([this] { Runner->SaveLogToFile(); }); });
    connect(findChild<QAction*>("miToNotepad"), &QAction::triggered, this,
            [this] { RunButton([this] { Runner->OpenLogInNotepad(); }); });
}

void TMainForm::RunButton(const std::function<void()>& click) {
    try {
        // EAbort is caught and ignored, so an aborted operation shows no box. Any other
        // std::exception shows its text in an error box, and the window keeps running.
        click();
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        ShowMessageBox(EMessageKind::Error, error.what());
    }
}

bool TMainForm::WindowShown() const {
    return isVisible();
}

void TMainForm::ProcessMessages() {
    QApplication::processEvents();
}

void TMainForm::OperationRunning(bool running) {
    // While an operation runs, only the abort button stays usable. The operation groups, help and
    // exit are all disabled until it ends.
    for (QWidget* group : {InstallButtons, ServiceButtons})
        group->setEnabled(!running);
    for (const char* name : {"btnHelp", "btnExit"})
        findChild<QPushButton*>(name)->setEnabled(!running);
    AbortButton->setEnabled(running);
}

void TMainForm::RowsAdded(std::size_t first) {
    // Rows from first to the end of the runner's list are copied. When first is already at the
    // end, the list is empty and AddRows does nothing.
    const std::vector<TMessageRow>& rows = Runner->Rows();
    std::vector<std::pair<int, QString>> added;
    for (std::size_t i = first; i < rows.size(); ++i)
        added.emplace_back(rows[i].Kind, Q(rows[i].Text));
    MessageList->AddRows(added);
}

void TMainForm::RowsCleared() {
    MessageList->clear();
}

void TMainForm::ProgressChanged(const TProgressView& view) {
    ActionName->setText(Q(view.Action));
    CurrentFile->setText(Q(view.File));
    ProgressBar->setMaximum(view.Maximum);
    ProgressBar->setValue(view.Position);
}

void TMainForm::DescriptionReloaded() {
    ShowMode();
}

void TMainForm::CloseWindow() {
    // ClosingForRunner is true only while close() runs. close() delivers the close event
    // synchronously, so the handlers it triggers see the flag set.
    ClosingForRunner = true;
    close();
    ClosingForRunner = false;
}

int TMainForm::Present(const TMessageBoxRequest& request) {
    // The second argument is true exactly when the request offers more than one button.
    return PresentMessageBox(request, request.Buttons.size() > 1);
}

int TMainForm::RequestFile(std::string& path, const std::string& diskLabel,
                           const std::string& caption) {
    return RequestDistrFileDialog(this, Q(caption), path, diskLabel, RequestMemory);
}

bool TMainForm::ConfirmReboot() {
    return AskRebootWindows(this);
}

std::optional<std::string> TMainForm::SelectDirectory(const std::string& caption,
                                                      const std::string& initialDir) {
    // SelectFolder edits the directory in place, starting from initialDir. A false return, meaning
    // cancel, becomes nullopt.
    std::string directory = initialDir;
    TSelectDirectoryOptions options;
    options.Caption = caption;
    options.Root = TShellRoot::Desktop;
    if (!Dialogs.SelectFolder(this, directory, options))
        return std::nullopt;
    return directory;
}

std::optional<TRestoreChoice> TMainForm::ChooseRestore() {
    const TOrvSetup* engine = Runner->Engine();
    // Before the runner has created its engine there is nothing to restore, so the answer is
    // nullopt.
    if (engine == nullptr)
        return std::nullopt;
    const auto chosen = ChooseRestoreVersion(this, engine->InstallDir, *engine);
    if (!chosen)
        return std::nullopt;
    return TRestoreChoice{*chosen->Chain, chosen->RestoreUserFiles};
}

std::vector<std::string> TMainForm::ChooseUpdateFiles(const TUpdateFilesRequest& request) {
    QFileDialog dialog(this, QString(), HostFolder(request.InitialDir), QtFilter(request.Filter));
    dialog.setObjectName("dlgOpenUpdateFiles");
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDefaultSuffix(Q(request.DefaultExt));
    dialog.selectFile(Q(request.FileName));
    std::vector<std::string> files;
    // Cancelling leaves the vector empty. Otherwise each chosen host file is mapped back to a
    // Windows path, in the dialog's order.
    if (const std::optional<QStringList> chosen = Dialogs.RunFileDialog(dialog))
        for (const QString& file : *chosen)
            files.push_back(WindowsPathOf(file));
    return files;
}

std::optional<std::string> TMainForm::ChooseLogFile(const TLogFileRequest& request) {
    QFileDialog dialog(this, QString(), QString(), QtFilter(request.Filter));
    dialog.setObjectName("dlgSaveLog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("log"));
    dialog.selectFile(Q(request.FileName));
    const std::optional<QStringList> chosen = Dialogs.RunFileDialog(dialog);
    // An empty selection counts the same as a cancel. Otherwise only the first file is used.
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return WindowsPathOf(chosen->front());
}

TRunnerChoices TMainForm::Choices() const {
    TRunnerChoices choices;
    choices.BackupFiles = BackupBox->isChecked();
    choices.UseRenewService = ServiceBox->isChecked();
    // isVisibleTo checks the box against the form rather than the screen. So a hidden window still
    // reports the choice, while a box that is not offered, or is disabled, always counts as false.
    choices.GrantUsersAccess =
        AccessBox->isVisibleTo(this) && AccessBox->isEnabled() && AccessBox->isChecked();
    return choices;
}

void TMainForm::ShowInstallation(const TInstallationView& view) {
    // Clicks are suppressed for this object's lifetime, so setting the model here does not run the
    // check boxes' reactions.
    const TSuppressClicks suppress(State);
    State.ShowDirectory(view.Dir);
    State.GroupName = view.Group;
    State.BackupFiles.Checked = view.BackupFiles;
    // The renew-service choice is copied only while that box is enabled. Otherwise it keeps its
    // current state.
    if (State.RenewService.Enabled)
        State.RenewService.Checked = view.RenewService;
    ShowState();
}

} // namespace orv
