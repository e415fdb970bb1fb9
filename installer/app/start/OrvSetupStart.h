#pragma once

#include "installer/app/runner/OperationRunner.h"
#include "installer/app/start/StartLanguage.h"
#include "installer/app/start/StartMessage.h"
#include "installer/app/start/StartupChecks.h"
#include "installer/app/start/StartupState.h"

#include <memory>
#include <string>
#include <vector>

// The start-up of orvsetup after the process entry: the command line read
// with its drives, the automatic mode of a start without a user, the log
// file, the start directory, the help files, the update service, the engine
// with its setup description, and the start message's work.
namespace orv {

class TOrvSetupStart {
public:
    // The program file (a Windows path) and the arguments without it. Reads
    // the command line once without touching any drive: enough to tell
    // whether a user is there before any window exists, which the process's
    // flags (interactive, the session of "/SESSION") take from here on.
    TOrvSetupStart(std::string programFileName, std::vector<std::string> arguments);

    const TStartupState& State() const { return Startup; }
    const std::string& ProgramFileName() const { return ProgramFile; }
    // A user can see windows and "/SESSION" did not say otherwise.
    bool Interactive() const { return UserPresent; }

    // The language of the main window's creation (see ChooseStartLanguage).
    TStartLanguage ChooseLanguage(const TLanguageChooser& chooser) const;

    // The start-up sequence, with the front end the runner will draw in.
    // Reads the command line again, now with its drives, and sets the
    // process's flags; without a user, or without a window to show, the
    // program runs automatic and hidden. A failure raises; in automatic mode
    // its text has gone to the log with "Complete" = 2 already (see
    // FailureLogged). True when "/LANGUAGE" selected a language, so that the
    // window applies its texts again.
    bool Run(TRunnerFrontEnd& frontEnd, bool withWindow);
    bool FailureLogged() const { return Logged; }

    // After Run.
    TOperationRunner& Runner() { return *OperationRunner; }
    TOrvSetup& Engine() { return *Runner().Engine(); }
    const TStartHelpFiles& HelpFiles() const { return Help; }
    const TServiceAvailability& Service() const { return RenewService; }
    bool GrantUsersAccessVisible() const { return GrantOffered; }
    // What the window's check boxes start with: the command line's switches
    // over the engine's settings.
    TRunnerChoices InitialChoices() const;
    EStartMessage StartMessage() const;

    // The work of the start message. For the command line's operation: opens
    // the event "ORVSETUP_ISWORK" when it exists (the end of the run sets it),
    // runs the operation with its preparation and closes the window when it
    // succeeded or the window is hidden; the operation is forgotten then, so
    // that a second message does nothing. Returns whether it succeeded.
    bool RunCommandLineOperation(TRunnerFrontEnd& frontEnd);
    void HandleStartMessage(EStartMessage message, TRunnerFrontEnd& frontEnd);

private:
    void CheckStartDirectory() const;

    std::string ProgramFile;
    std::vector<std::string> Arguments;
    TStartupState Startup;
    bool UserPresent = false;
    TStartHelpFiles Help;
    TServiceAvailability RenewService;
    bool GrantOffered = false;
    bool Logged = false;
    std::unique_ptr<TOperationRunner> OperationRunner;
};

} // namespace orv
