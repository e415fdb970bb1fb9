#include "installer/app/start/OrvSetupProgram.h"

#include "foundation/core/Errors.h"
#include "foundation/processes/WinTools.h"
#include "installer/app/runner/HeadlessFrontEnd.h"
#include "installer/app/start/OrvSetupStart.h"
#include "installer/app/start/ProcessEntry.h"

#include <exception>

namespace orv {

namespace {

// Without a window the check boxes are what the command line and the
// installation say; they are asked for once the engine exists.
class TStartHeadlessFrontEnd final : public THeadlessFrontEnd {
public:
    explicit TStartHeadlessFrontEnd(const TOrvSetupStart& start)
        : THeadlessFrontEnd({}), Start(start) {}
    TRunnerChoices Choices() const override { return Start.InitialChoices(); }

private:
    const TOrvSetupStart& Start;
};

// A damaged languages file keeps the built-in Russian texts: the user is told
// and the program goes on, so that an unattended installation still runs.
void ChooseLanguage(const TOrvSetupStart& start, const TLanguageChooser& chooser) {
    try {
        start.ChooseLanguage(chooser);
    } catch (const std::exception& error) {
        ShowMessageBox(EMessageKind::Error, error.what());
    }
}

// The start-up sequence; false when it failed (the failure is shown unless
// the log of automatic mode holds it).
bool StartUp(TOrvSetupStart& start, TRunnerFrontEnd& frontEnd, bool withWindow,
             bool& languageSelected) {
    try {
        languageSelected = start.Run(frontEnd, withWindow);
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& error) {
        if (!start.FailureLogged())
            ShowMessageBox(EMessageKind::Error, error.what());
        return false;
    }
}

int RunHeadless(TOrvSetupStart& start) {
    ChooseLanguage(start, {});
    TStartHeadlessFrontEnd frontEnd(start);
    bool languageSelected = false;
    if (!StartUp(start, frontEnd, false, languageSelected))
        return 1;
    try {
        start.HandleStartMessage(start.StartMessage(), frontEnd);
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        ShowMessageBox(EMessageKind::Error, error.what());
    }
    return 0;
}

int RunWithWindow(TOrvSetupStart& start, const TStartWindowFactory& windowFactory) {
    std::unique_ptr<TStartWindow> window;
    try {
        window = windowFactory();
        ChooseLanguage(start, [&window] { return window->ChooseLanguage(); });
        window->ApplyLanguage();
    } catch (const std::exception& error) {
        // No window yet: the program did not start, which is no failed start-up.
        ShowMessageBox(EMessageKind::Error, error.what());
        return 0;
    }
    bool languageSelected = false;
    if (!StartUp(start, window->FrontEnd(), true, languageSelected))
        return 1;
    if (languageSelected)
        window->ApplyLanguage();
    window->Started(start);
    if (start.State().Hidden)
        window->PostStartMessage();
    window->Exec();
    return 0;
}

} // namespace

int RunOrvSetup(const std::string& programFileName, const std::vector<std::string>& arguments,
                const TStartWindowFactory& windowFactory) {
    if (HandOverToLauncher(programFileName, arguments.size()))
        return 0;
    TOrvSetupStart start(programFileName, arguments);
    if (start.Interactive() && windowFactory)
        return RunWithWindow(start, windowFactory);
    return RunHeadless(start);
}

} // namespace orv
