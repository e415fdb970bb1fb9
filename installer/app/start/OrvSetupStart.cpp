/*
 * Holds the state of one start of the program. The constructor reads the arguments once, without
 * drive mapping, only to learn whether a user is present and to set the process flags. Run reads
 * them again with MapStartupDrive, applies the language, creates the TOperationRunner and its
 * engine, and reports start failures. InitialChoices, StartMessage and HandleStartMessage use the
 * runner and its engine, so they must come after a successful Run.
 */
#include "installer/app/start/OrvSetupStart.h"

#include "foundation/core/Errors.h"
#include "foundation/files/FileTool.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/processes/WinTools.h"
#include "installer/app/start/ProcessEntry.h"
#include "installer/app/start/StartArguments.h"
#include "installer/app/start/StartupDrives.h"
#include "installer/engine/setup/EngineMessages.h"
#include "platform/machine/Drives.h"

namespace orv {

TOrvSetupStart::TOrvSetupStart(std::string programFileName, std::vector<std::string> arguments)
    : ProgramFile(std::move(programFileName)), Arguments(std::move(arguments)) {
    ReadStartArguments(Arguments, Startup);
    UserPresent = IsInteractiveStart(Startup);
    // Questions and messages know from here on whether they can be shown.
    TProcessFlags& flags = ProcessFlags();
    flags.Interactive = UserPresent;
    if (Startup.Session)
        flags.SessionOverride = *Startup.Session;
}

TStartLanguage TOrvSetupStart::ChooseLanguage(const TLanguageChooser& chooser) const {
    return ChooseStartLanguage(ExtractFilePath(ProgramFile), chooser);
}

bool TOrvSetupStart::Run(TRunnerFrontEnd& frontEnd, bool withWindow) {
    // Startup is cleared so that nothing from the constructor's read is left when the arguments
    // are read again with drive mapping.
    Startup = {};
    ReadStartArguments(Arguments, Startup, MapStartupDrive);
    // Without a user or without a window, the program always runs automatic and hidden.
    if (!UserPresent || !withWindow) {
        Startup.AutoMode = true;
        Startup.Hidden = true;
    }
    // An identifier the languages file does not hold changes nothing.
    const bool languageSelected = Startup.LanguageId && LangIsAvailable(*Startup.LanguageId) &&
                                  LangSetLanguage({}, *Startup.LanguageId);
    const bool startDirGiven = !Startup.StartDir.empty();
    // Without a start directory, the folder of the program file is used, and it is not checked.
    if (!startDirGiven)
        Startup.StartDir = ExtractFilePath(ProgramFile);
    Help = StartHelpFiles(Startup.StartDir);
    RenewService = RenewServiceAvailability(Startup);
    GrantOffered = GrantUsersAccessOffered();

    TRunnerOptions options;
    options.Automatic = Startup.AutoMode;
    options.CommandLineOperation = Startup.Operation;
    options.StartDir = Startup.StartDir;
    options.LogFileName = Startup.LogFileName;
    options.ProgressWindow = Startup.ProgressWindow;
    options.StartedByService = Startup.StartedByService;
    options.ServiceInUse = Startup.ServiceInUse;
    options.ServiceHandlesNetworkDrives = RenewService.HandlesNetworkDrives;
    // The runner exists before the checks, so a failed start directory or engine creation can be
    // reported through it.
    OperationRunner = std::make_unique<TOperationRunner>(std::move(options), frontEnd);
    try {
        if (startDirGiven)
            CheckStartDirectory();
        OperationRunner->CreateEngine(LangCurrentId());
    } catch (const EAbort&) {
        // An abort is passed on without a report.
        throw;
    } catch (const std::exception& error) {
        OperationRunner->ReportStartFailure(error.what());
        // In automatic mode the report went to the log, so Logged is set and the caller does not
        // show the failure again.
        Logged = Startup.AutoMode;
        throw;
    }
    return languageSelected;
}

void TOrvSetupStart::CheckStartDirectory() const {
    if (!DirExists(Startup.StartDir))
        RaiseRuntime(80, "Неправильно указан стартовый каталог (%s)", {Startup.StartDir});
}

TRunnerChoices TOrvSetupStart::InitialChoices() const {
    const TOrvSetup& engine = *OperationRunner->Engine();
    TRunnerChoices choices;
    // Backup is on when the command line asks for it or the installation has it set. The service
    // is used only when it is both usable and enabled for the installation.
    choices.BackupFiles = Startup.BackupFiles || engine.BackupFiles;
    choices.UseRenewService = RenewService.Usable && engine.RenewService;
    // The box starts set; it acts only where the volume keeps access lists.
    const std::string& dir = Startup.Operation == opInstall && !Startup.OperationArgument.empty()
                                 ? Startup.OperationArgument
                                 : Startup.StartDir;
    choices.GrantUsersAccess = GrantOffered && KeepsAccessLists(dir);
    return choices;
}

EStartMessage TOrvSetupStart::StartMessage() const {
    return StartMessageFor(Startup.Operation, OperationRunner->Engine()->UpdateMode);
}

bool TOrvSetupStart::RunCommandLineOperation(TRunnerFrontEnd& frontEnd) {
    if (Startup.Operation == opNone)
        return false;
    const TSetupOperation operation = Startup.Operation;
    // The operation is taken out and cleared before it runs, so a later call finds opNone and does
    // nothing.
    const std::string argument = std::move(Startup.OperationArgument);
    const std::string group = std::move(Startup.TargetGroup);
    Startup.Operation = opNone;
    Startup.OperationArgument.clear();
    Startup.TargetGroup.clear();
    Runner().OpenWorkEvent();
    bool success = false;
    try {
        success = Runner().RunOperation(operation, argument, group, true, false);
    } catch (const EAbort&) {
        // Declined: nothing to report, but a hidden program must still end.
    }
    // On success the window closes. Without a window the program closes even after a failure,
    // while a shown window stays open after a failure.
    if (success || !frontEnd.WindowShown())
        frontEnd.CloseWindow();
    return success;
}

void TOrvSetupStart::HandleStartMessage(EStartMessage message, TRunnerFrontEnd& frontEnd) {
    // Any other start message does nothing here.
    if (message == EStartMessage::RunCommandLine)
        RunCommandLineOperation(frontEnd);
    else if (message == EStartMessage::LookForInstallation)
        Runner().OfferInstalledCopy();
}

} // namespace orv
