/*
 * Implements the runner. CreateEngine wires the engine's message, progress, question and file
 * callbacks back into the runner. RunOperation takes one operation through Prepare, then either
 * RunEngine or the hand-over to the service, then ReportResult, and EndRun on every exit. Messages
 * flow from AddMessage into the rows, the automatic log and the front end. Questions go through
 * Ask, which in automatic mode answers with the request's safest button and logs that answer.
 * Busy, Current and Errors are shared between calls: Prepare resets Errors, AddMessage counts
 * errors, and an engine run succeeds only when the count stays 0.
 */
#include "installer/app/runner/OperationRunner.h"

#include "foundation/core/Errors.h"
#include "foundation/files/ShTools.h"
#include "foundation/localisation/DialogConsts.h"
#include "foundation/processes/ExecApi.h"
#include "foundation/processes/WinTools.h"
#include "installer/engine/setup/DeadRunLeftovers.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/ScopeEnd.h"
#include "platform/files/Files.h"
#include "platform/windows/WindowMessages.h"

namespace orv {

namespace {

constexpr std::string_view kProgressMessage = "OrvSetupProgressInfo";
constexpr std::string_view kBarUpdateMessage = "OrvBarUpdate";
constexpr std::string_view kWorkEventName = "ORVSETUP_ISWORK";

// The progress window protocol: an operation starts, a new position.
constexpr int kProgressStart = 5;
// The first value of each posted message; the second is the operation code with kProgressStart or
// the percentage with kProgressPosition.
constexpr int kProgressPosition = 2;

// Every '&' goes, so "&Yes" becomes "Yes" in the log line of an automatic answer.
std::string WithoutAccessKey(std::string text) {
    std::erase(text, '&');
    return text;
}

std::string ButtonName(const TMessageBoxRequest& request, int id) {
    for (const TMessageBoxButton& button : request.Buttons)
        if (button.Id == id)
            return WithoutAccessKey(button.Text);
    // With no button of that id the number itself is logged, so the line still names an answer.
    return std::to_string(id);
}

// The outcome suffix of the result message: only a check without errors has one.
std::string OutcomeSuffix(TSetupOperation code, bool success) {
    if (code == opCheck && success)
        return RuntimeText(167, " Ошибок не обнаружено.");
    return {};
}

} // namespace

TOperationRunner::TOperationRunner(TRunnerOptions options, TRunnerFrontEnd& frontEnd)
    : Settings(std::move(options)), FrontEnd(frontEnd) {
    if (Settings.Automatic)
        Log = std::make_unique<TAutomaticLog>(Settings.LogFileName);
}

TOperationRunner::~TOperationRunner() = default;

TOrvSetup& TOperationRunner::CreateEngine(const std::string& languageId) {
    auto engine = std::make_unique<TOrvSetup>(Settings.StartDir);
    engine->LanguageSection = languageId;
    engine->OnMessage = [this](int kind, const std::string& text, const std::string&) {
        AddMessage(kind, text);
    };
    engine->OnProgress = [this](const std::string& caption, const std::string& text, int& abort,
                                int percent, const std::string&) {
        // An empty result leaves the engine's abort value as it was; a value overwrites it, and -1
        // stops the engine.
        if (const auto stop = Progress(caption, text, percent))
            abort = *stop;
    };
    engine->OnQuestion = [this](const std::string& caption, const std::string& text,
                                unsigned flags) {
        return Ask(BuildMessageBoxRequest(text, flags, caption, IconOf(flags)));
    };
    engine->OnRequestFile = [this](std::string& path, const std::string& diskLabel) {
        return FrontEnd.RequestFile(path, diskLabel, WindowCaption());
    };
    engine->ReadSetupDescription(false);
    engine->Silent = Settings.Automatic;
    if (engine->UpdateMode) {
        // What a killed run left beside its targets goes first.
        RemoveDeadRunLeftovers(*engine);
        // A run killed before its backup was complete; the copies wait for the
        // next operation when the archive cannot be written now.
        try {
            engine->CompleteUnfinishedBackups();
        } catch (const std::exception& e) {
            // A failed completion becomes a warning row and start-up goes on.
            AddMessage(kMessageWarning, e.what());
        }
    }
    // The engine is stored only after every step above has passed; a raise on the way destroys it
    // and leaves EngineObject unchanged.
    EngineObject = std::move(engine);
    return *EngineObject;
}

void TOperationRunner::ReportStartFailure(const std::string& text) {
    if (!Log)
        return;
    AddMessage(kMessageError, text);
    // WriteComplete flushes, so the error line reaches the file together with "Complete" = 2.
    Log->WriteComplete(false);
}

void TOperationRunner::OpenWorkEvent() {
    int error = 0;
    // When the event cannot be opened, WorkEvent stays empty and Finish sets nothing.
    if (auto event = TNamedEvent::Open(kWorkEventName, error))
        WorkEvent.emplace(std::move(*event));
}

std::string TOperationRunner::WindowCaption() const {
    if (!EngineObject)
        return {};
    const std::string title = EngineObject->UpdateMode ? RuntimeText(176, "Обслуживание программы")
                                                       : OperationName(opInstall);
    return title + " " + EngineObject->ProductName;
}

bool TOperationRunner::RunOperation(TSetupOperation code, const std::string& argument,
                                    const std::string& group, bool prepare, bool moreFollow) {
    // Busy stops a second run that a click could start while a running operation pumps the
    // window's events from its callbacks.
    if (Busy || !EngineObject || !IsSetupOperation(code))
        return false;
    if (prepare && !Prepare(code))
        return false;
    Busy = true;
    Current = code;
    FrontEnd.OperationRunning(true);
    // For a handed-over run neither the scope end nor ReportResult writes "Complete".
    bool handedOver = false;
    bool finished = false;
    // Runs on every way out, including the EAbort rethrown below, so Busy is always cleared and
    // the description reread.
    const TScopeEnd end([&] {
        // A run that ends without its result (a silent abort, an error of the
        // service channel) still tells an unattended caller that it failed.
        if (!finished && Log && !handedOver)
            Log->WriteComplete(false);
        EndRun(moreFollow);
    });

    TOrvSetup& engine = *EngineObject;
    // The choices are read once, so a click on a box during the run does not change it.
    const TRunnerChoices choices = FrontEnd.Choices();
    engine.BackupFiles = choices.BackupFiles;
    engine.RenewService = Settings.ServiceInUse || choices.UseRenewService;
    // Access is granted only for install and station: for an update it is false even with the box
    // checked.
    engine.GrantUsersAccess = choices.GrantUsersAccess && (code == opInstall || code == opStation);
    engine.SetOperation(code);
    if (Settings.ProgressWindow != 0)
        PostRegisteredMessage(Settings.ProgressWindow, kProgressMessage, kProgressStart, code);

    bool success = false;
    Completed = false;
    if (TakenByService(code, argument, choices)) {
        handedOver = true;
        success = HandOver(code, argument, group, choices);
        Completed = success;
    } else {
        try {
            RunEngine(code, argument, group);
            Completed = true;
        } catch (const EAbort&) {
            // A silent abort passes to the front end without a message and without a result
            // report.
            throw;
        } catch (const std::exception& failure) {
            // The error row raises Errors, so the run below counts as failed.
            AddMessage(kMessageError, failure.what());
        }
        // Success rests on the error count, so an engine run that reached its end still fails when
        // any error message was reported on the way.
        success = Errors == 0;
    }
    if (!moreFollow || !success)
        ReportResult(code, success, handedOver);
    finished = true;
    return success;
}

bool TOperationRunner::Prepare(TSetupOperation code) {
    try {
        TOrvSetup& engine = *EngineObject;
        // Stops only when all hold: an interactive update whose description asks for a
        // distribution, the user answers Yes, the distribution fails, and the user then declines
        // the update. A No to the first question, or a distribution that succeeds, goes on to the
        // update.
        if (code == opUpdate && !Settings.StartedByService && !Settings.ServiceInUse &&
            !Settings.Automatic && engine.ReadSetupDescription(false) &&
            engine.GenDistrBeforeUpgrade &&
            Ask(InformationText(40, "Перед обновлением рекомендуется создать дистрибутив "
                                    "программы.#13#10Дистрибутив даст возможность восстановить "
                                    "версию, установленную#13#10до обновления программы. "
                                    "Создать дистрибутив ?"),
                mb::YesNo | mb::IconQuestion) == id::Yes &&
            !BuildDistribution(true) &&
            Ask(InformationText(41, "Выполнить обновление ?"), mb::YesNo | mb::IconQuestion) !=
                id::Yes)
            return false;
        // The reset comes after the questions, so a declined update keeps the previous run's rows
        // and log.
        AbortFlag = false;
        MessageRows.clear();
        FrontEnd.RowsCleared();
        if (Log)
            Log->Clear();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& failure) {
        AddMessage(kMessageError, failure.what());
        return false;
    }
    // Reset after any distribution built above, so the operation's success counts only its own
    // errors.
    Errors = 0;
    return true;
}

void TOperationRunner::RunEngine(TSetupOperation code, const std::string& argument,
                                 const std::string& group) {
    TOrvSetup& engine = *EngineObject;
    switch (code) {
    case opInstall:
        engine.InstallProgram(argument, group);
        break;
    case opUpdate:
        engine.UpdateProgram(argument);
        break;
    case opCheck:
        engine.CheckProgram();
        break;
    case opBuildDistr:
        engine.BuildDistribution(argument);
        break;
    case opStation:
        engine.SetupStation();
        break;
    case opUninstall:
        engine.UninstallProgram();
        break;
    case opRestore: {
        // The restore dialog chooses the chain; nobody can in automatic mode.
        const std::optional<TRestoreChoice> choice =
            Settings.Automatic ? std::nullopt : FrontEnd.ChooseRestore();
        if (!choice)
            throw EAbort();
        engine.RestoreChain(choice->Chain, choice->RestoreUserFiles);
        break;
    }
    default:
        // A setup code without a case does nothing and still counts as completed.
        break;
    }
}

void TOperationRunner::ReportResult(TSetupOperation code, bool success, bool handedOver) {
    // The log gets "Complete" before any box can wait for the user.
    if (Log && !handedOver)
        Log->WriteComplete(success);
    if (!FrontEnd.WindowShown()) {
        // Without a window there is no reboot question and no result box; the run simply ends the
        // program.
        FrontEnd.CloseWindow();
        return;
    }
    if (success && EngineObject->RebootNeeded) {
        if (!Settings.Automatic && FrontEnd.ConfirmReboot()) {
            std::string reason;
            // A failed reboot shows its reason, and the window closes all the same.
            if (!RebootWindows(&reason))
                Show(kMessageError, reason);
            FrontEnd.CloseWindow();
        }
    } else if (!(success && (code == opInstall || Settings.CommandLineOperation == opUpdate) &&
                 AskRunProgram(code))) {
        const std::string text =
            RuntimeText(173, "%s завершен%s.%s",
                        {OperationName(code), OperationEnding(code), OutcomeSuffix(code, success)});
        if (success)
            Show(kMessageInformation, text);
        else
            Show(kMessageWarning, text + RuntimeText(174, " Были ошибки."));
    }
    // Otherwise the window stays open, for instance after a check or a failed install.
    if (Settings.Automatic || (success && (code == opInstall || code == opUninstall)))
        FrontEnd.CloseWindow();
}

bool TOperationRunner::AskRunProgram(TSetupOperation code) {
    const TOrvSetup& engine = *EngineObject;
    if (Settings.Automatic || engine.MainFile.empty())
        return false;
    const std::string mainFile = engine.InstallDir + engine.MainFile;
    if (!FileExists(mainFile))
        return false;
    const std::string question =
        RuntimeText(172, "%s \"%s\" завершен%s.#13#10Запустить программу ?",
                    {OperationName(code), engine.ProductName, OperationEnding(code)});
    if (Ask(question, mb::YesNo | mb::IconQuestion) == id::Yes)
        StartProcess("\"" + mainFile + "\"");
    // True once asked, whatever the answer, so ReportResult shows no second box.
    return true;
}

void TOperationRunner::EndRun(bool moreFollow) {
    // Only the last operation of a chain flushes the log, signals the event and broadcasts the
    // changes.
    if (!moreFollow)
        Finish();
    Busy = false;
    FrontEnd.OperationRunning(false);
    try {
        // Reread after each run so the front end shows the state the operation left.
        EngineObject->ReadSetupDescription(true);
    } catch (const std::exception& failure) {
        // After an uninstall the description is gone with the installation.
        if (Current != opUninstall)
            AddMessage(kMessageWarning, failure.what());
    }
    FrontEnd.DescriptionReloaded();
}

void TOperationRunner::Finish() {
    if (Log)
        Log->Flush();
    // A check changes nothing on disk, so it neither broadcasts the bar update nor notifies
    // association changes.
    if (Current != opCheck)
        BroadcastRegisteredMessage(kBarUpdateMessage, 0, 0);
    if (WorkEvent)
        WorkEvent->Set();
    if (Current != opCheck)
        NotifyAssociationsChanged();
}

void TOperationRunner::AddMessage(int kind, const std::string& text) {
    const std::vector<std::string> lines = MessageLines(text);
    // The first new row's index lets the front end add only the rows of this message.
    const std::size_t first = MessageRows.size();
    for (const std::string& line : lines) {
        MessageRows.push_back({kind, line});
        if (Log)
            Log->AddLine(line);
    }
    if (kind == kMessageError)
        ++Errors;
    if (!lines.empty() && FrontEnd.WindowShown())
        FrontEnd.RowsAdded(first);
    // Pumps the front end's events during long engine work, so that a click on Abort can arrive.
    FrontEnd.ProcessMessages();
}

std::optional<int> TOperationRunner::Progress(const std::string& action, const std::string& file,
                                              int position) {
    if (Settings.ProgressWindow != 0) {
        if (position != -1)
            PostRegisteredMessage(Settings.ProgressWindow, kProgressMessage, kProgressPosition,
                                  position);
        // In progress-window mode positions go to that window (-1 meaning no position), and the
        // stop flag is never touched.
        return std::nullopt;
    }
    if (!FrontEnd.WindowShown())
        return std::nullopt;
    bool changed = false;
    const auto set = [&changed](std::string& label, const std::string& text) {
        // Labels keep a leading blank; an empty text keeps the old label, and the same text again,
        // e.g. " Copy" for "Copy", changes nothing.
        if (text.empty() || label == " " + text)
            return;
        label = " " + text;
        changed = true;
    };
    set(View.Action, action);
    set(View.File, file);
    if (position != -1 && position != View.Position) {
        View.Position = position;
        changed = true;
    }
    if (changed)
        ShowProgress();
    // -1 once Abort has set the flag, which stops the engine at this report.
    return AbortFlag ? -1 : 0;
}

void TOperationRunner::ShowProgress() {
    FrontEnd.ProgressChanged(View);
    FrontEnd.ProcessMessages();
}

void TOperationRunner::Abort() {
    // Nobody is there to confirm in automatic mode, so the operation cannot be aborted.
    if (!Busy || Settings.Automatic)
        return;
    const std::string question = RuntimeText(180, "Прервать %s?", {OperationAccusative(Current)});
    // DefButton2 makes No the default answer.
    if (Ask(question, mb::YesNo | mb::IconQuestion | mb::DefButton2) == id::Yes)
        AbortFlag = true;
}

int TOperationRunner::Ask(const TMessageBoxRequest& request) {
    if (!Settings.Automatic)
        return FrontEnd.Present(request);
    // The answer for an absent user, written to the log as the question text, an arrow and the
    // button's name.
    const int answer = request.SafestId;
    AddMessage(kMessageInformation, request.Text + " -> " + ButtonName(request, answer));
    if (Log)
        Log->Flush();
    return answer;
}

int TOperationRunner::Ask(const std::string& text, std::uint32_t flags) {
    return Ask(
        BuildMessageBoxRequest(text, flags, DialogTexts().Confirmation, EMessageBoxIcon::Question));
}

void TOperationRunner::Show(int kind, const std::string& text) {
    if (Settings.Automatic)
        return;
    const TDialogTexts& texts = DialogTexts();
    switch (kind) {
    case kMessageError:
        FrontEnd.Present(BuildMessageBoxRequest(text, mb::Ok, texts.Error, EMessageBoxIcon::Error));
        break;
    case kMessageWarning:
        FrontEnd.Present(
            BuildMessageBoxRequest(text, mb::Ok, texts.Warning, EMessageBoxIcon::Warning));
        break;
    default:
        FrontEnd.Present(
            BuildMessageBoxRequest(text, mb::Ok, texts.Information, EMessageBoxIcon::Information));
        break;
    }
}

} // namespace orv
