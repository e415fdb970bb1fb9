#pragma once

#include "installer/app/runner/AutomaticLog.h"
#include "installer/app/runner/MessageLogText.h"
#include "installer/app/runner/RunnerFrontEnd.h"
#include "installer/app/runner/RunnerOptions.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/objects/NamedEvent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The operation runner of orvsetup: runs one engine operation at a time (or
// hands it to the update service), owns the engine's callbacks, the message
// rows, the progress state, the automatic-mode log and the saved log, and
// holds the composite operations of the window's buttons. Its front ends are
// the main window and the headless start; both call it in the thread that
// shows their windows, and it pumps their events from the engine's callbacks.
//
// A silent abort (EAbort: the user declined a question, the service channel
// is missing) leaves every operation without a message; front ends catch it
// and do nothing. Other exceptions that leave a public operation are errors
// for the front end's error box.
namespace orv {

class TOperationRunner {
public:
    // In automatic mode opens the automatic-mode log and erases its section
    // "COMMON"; raises when the log cannot be written.
    TOperationRunner(TRunnerOptions options, TRunnerFrontEnd& frontEnd);
    ~TOperationRunner();
    TOperationRunner(const TOperationRunner&) = delete;
    TOperationRunner& operator=(const TOperationRunner&) = delete;

    // Start-up: the engine for the start directory with the language (an
    // identifier such as "$00000419", or empty), given the runner's callbacks
    // and the automatic mode as its Silent flag, with its setup description
    // read. Raises the engine's errors.
    TOrvSetup& CreateEngine(const std::string& languageId);
    TOrvSetup* Engine() { return EngineObject.get(); }
    // A failure of start-up: in automatic mode the text goes into the log as
    // an error and "Complete" = 2 is written.
    void ReportStartFailure(const std::string& text);
    // For an operation from the command line: opens (never creates) the event
    // "ORVSETUP_ISWORK", which the end of the run then sets.
    void OpenWorkEvent();

    // Runs an operation (install: the directory and group; update: the update
    // file; distribution: its directory), after the preparation when
    // `prepare` is set. `moreFollow` leaves the result and the end of the run
    // to the last of a chain. True on success, without errors. False at once
    // while another operation runs.
    bool RunOperation(TSetupOperation code, const std::string& argument, const std::string& group,
                      bool prepare, bool moreFollow);
    // A distribution of the installation, with a check first when the user
    // wants one; `asPreparation` before an update.
    bool BuildDistribution(bool asPreparation);
    // At start-up in installation mode: offers to install into the
    // installation of the product found on this computer.
    void OfferInstalledCopy();

    // The buttons. Install checks the directory (errors 63 and 62 are raised
    // for the error box), installs and, once installed, remembers its drive
    // as the next install's default; Upgrade applies
    // the update files the user chooses in name order; Abort asks and then
    // stops the running operation at its next progress report.
    void Install(const std::string& directory, const std::string& group);
    void Upgrade();
    void Abort();
    void SaveLogToFile();
    void OpenLogInNotepad();
    // Writes the message rows as a text file, asking first whether to
    // replace, append to or keep an existing file when `ask` is set; false
    // when the user kept it.
    bool WriteLog(const std::string& fileName, bool ask);

    // The engine's message and progress callbacks, also for the window's own
    // reports. Progress returns the stop flag (-1 to stop), or nothing when
    // the flag is not to be touched.
    void AddMessage(int kind, const std::string& text);
    std::optional<int> Progress(const std::string& action, const std::string& file, int position);

    const TRunnerOptions& Options() const { return Settings; }
    const std::vector<TMessageRow>& Rows() const { return MessageRows; }
    const TProgressView& ProgressView() const { return View; }
    int ErrorCount() const { return Errors; }
    bool Running() const { return Busy; }
    TSetupOperation CurrentOperation() const { return Current; }
    bool AbortRequested() const { return AbortFlag; }
    // The main window's caption: the mode's title and the product name.
    std::string WindowCaption() const;

private:
    bool Prepare(TSetupOperation code);
    bool TakenByService(TSetupOperation code, const std::string& argument,
                        const TRunnerChoices& choices) const;
    bool HandOver(TSetupOperation code, const std::string& argument, const std::string& group,
                  const TRunnerChoices& choices);
    void ServiceProgress(int kind, int value);
    void RunEngine(TSetupOperation code, const std::string& argument, const std::string& group);
    void ReportResult(TSetupOperation code, bool success, bool handedOver);
    bool AskRunProgram(TSetupOperation code);
    void EndRun(bool moreFollow);
    void Finish();
    void ShowProgress();

    // Questions and boxes: in automatic mode nobody is asked; the answer for
    // an absent user is taken and written to the log, and boxes are left out.
    int Ask(const TMessageBoxRequest& request);
    int Ask(const std::string& text, std::uint32_t flags);
    void Show(int kind, const std::string& text);

    TRunnerOptions Settings;
    TRunnerFrontEnd& FrontEnd;
    std::unique_ptr<TOrvSetup> EngineObject;
    std::unique_ptr<TAutomaticLog> Log;
    std::optional<TNamedEvent> WorkEvent;
    std::vector<TMessageRow> MessageRows;
    TProgressView View;
    int Errors = 0;
    bool Busy = false;
    bool AbortFlag = false;
    // The last operation ran to its end (errors reported on the way aside).
    bool Completed = false;
    TSetupOperation Current = opNone;
};

} // namespace orv
