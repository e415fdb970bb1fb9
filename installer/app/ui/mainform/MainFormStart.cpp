/*
 * Runs the main window for the installer's start. The constructor makes the form and turns off
 * quit-on-close, so closing it does not end the application by itself. Started wires the form to
 * the runner, shows the mode and sets the initial choices. It also registers a message window that
 * closes the form on request, and registers it again whenever the caption changes. Unless the
 * start is hidden, the form is shown, and once it is on screen OnShown hands it the start message.
 * Exec then waits in a local event loop until the form reports that it has closed.
 */
#include "installer/app/ui/mainform/MainFormStart.h"

#include "foundation/core/Errors.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/processes/WinTools.h"
#include "installer/app/start/OrvSetupStart.h"
#include "installer/app/ui/mainform/MainForm.h"
#include "platform/ui/MessageWindowNotifier.h"

#include <QEventLoop>

namespace orv {

namespace {

constexpr std::string_view kWindowClass = "TMainForm";

} // namespace

TMainFormStart::TMainFormStart() : Window(std::make_unique<TMainForm>()) {
    Window->setAttribute(Qt::WA_QuitOnClose, false);
}

TMainFormStart::~TMainFormStart() = default;

TRunnerFrontEnd& TMainFormStart::FrontEnd() {
    return *Window;
}

std::optional<std::string> TMainFormStart::ChooseLanguage() {
    return Window->Dialogs.SelectLanguage(nullptr);
}

void TMainFormStart::ApplyLanguage() {
    Window->SetLanguagesAvailable(LangCount() > 0);
    Window->ApplyLanguage();
}

void TMainFormStart::Started(TOrvSetupStart& start) {
    Start = &start;
    TMainForm& form = *Window;
    // The start directory goes into the model before the runner is attached and before ShowMode
    // reads it.
    form.Model().SetStartDirectory(start.State().StartDir);
    form.AttachRunner(start.Runner());
    form.SetServiceAvailability(start.Service().Usable, start.Service().HandlesNetworkDrives);
    form.SetGrantUsersAccessOffered(start.GrantUsersAccessVisible());
    form.ShowMode();
    const TRunnerChoices choices = start.InitialChoices();
    // These come after ShowMode, which sets the check boxes from the description, so the start's
    // initial choices win.
    form.SetBackupFiles(choices.BackupFiles);
    form.SetGrantUsersAccess(choices.GrantUsersAccess);
    RegisterWindow();
    QObject::connect(&form, &QWidget::windowTitleChanged, &form, [this] { RegisterWindow(); });
    if (start.State().Hidden)
        return;
    form.OnShown = [this] { HandleStartMessage(); };
    form.show();
}

void TMainFormStart::RegisterWindow() {
    // The old registration is dropped first, so the class name is free for the new caption.
    Registered.reset();
    int error = 0;
    auto window =
        TMessageWindow::Register(kWindowClass, Window->windowTitle().toStdString(), error);
    if (!window)
        return; // without the runtime directory nobody can reach the window anyway
    Registered = std::make_unique<TMessageWindowNotifier>(std::move(*window),
                                                          [this](const TWindowMessage& message) {
                                                              if (message.Message == wm::Close)
                                                                  Window->close();
                                                          });
}

void TMainFormStart::PostStartMessage() {
    HandleStartMessage();
}

void TMainFormStart::HandleStartMessage() {
    // Start stays null until Started runs, so an earlier start message is ignored.
    if (Start == nullptr)
        return;
    try {
        // EAbort ends the handling silently. Any other error is shown in an error box.
        Start->HandleStartMessage(Start->StartMessage(), *Window);
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        ShowMessageBox(EMessageKind::Error, error.what());
    }
}

void TMainFormStart::Exec() {
    // A hidden window that the start message closed already has nothing to wait for.
    if (!Window->isVisible())
        return;
    QEventLoop loop;
    // The loop lives on the stack, so OnClosed is cleared after exec returns and no later close
    // can reach it.
    Window->OnClosed = [&loop] { loop.quit(); };
    loop.exec();
    Window->OnClosed = nullptr;
}

} // namespace orv
