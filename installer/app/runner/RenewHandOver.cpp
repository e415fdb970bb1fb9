/*
 * Decides whether an install, update or station operation is handed to the separate update
 * service, and if so runs it there instead of in this process. TakenByService is the test the
 * caller makes first. HandOver then builds the service's command line from the engine's
 * directories, the start directory and the check boxes, and runs it through TOrvRenewClient. While
 * the service works, its progress reports come back through ServiceProgress, which updates the
 * shared View and pumps the front end's events. After the run, HandOver fills the bar, shows it if
 * there is a window, and turns the service's text into a message.
 */
#include "foundation/files/NetTools.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/run/ProgramRun.h"
#include "installer/app/channel/OrvRenewClient.h"
#include "installer/app/runner/OperationRunner.h"
#include "installer/engine/common/DriveOptions.h"
#include "installer/engine/common/InstallerPathArgument.h"
#include "platform/machine/PathMapping.h"
#include "platform/processes/Sessions.h"

namespace orv {

namespace {

// The progress kinds the service reports.
constexpr int kServiceBarReset = 1;
constexpr int kServicePosition = 2;
constexpr int kServiceMaximum = 3;
constexpr int kServiceOperation = 5;

// A directory on a network path or a substituted drive is not local, so the service takes it only
// when ServiceHandlesNetworkDrives is set.
bool IsLocalDirectory(const std::string& dir) {
    return !IsNetworkPath(dir) && !IsSubstitutedDrive(dir);
}

} // namespace

// A run already acting for the service (ServiceInUse) never hands over again. The service must
// also be chosen in the check boxes and be present.
bool TOperationRunner::TakenByService(TSetupOperation code, const std::string& argument,
                                      const TRunnerChoices& choices) const {
    if (code != opInstall && code != opUpdate && code != opStation)
        return false;
    if (!choices.UseRenewService || Settings.ServiceInUse || !OrvRenewServicePresent())
        return false;
    // For an install, the target is the argument; an update or station works on the engine's
    // current installation directory.
    const std::string dir = code == opInstall ? argument : EngineObject->InstallDir;
    return Settings.ServiceHandlesNetworkDrives || IsLocalDirectory(FullWindowsPath(dir));
}

bool TOperationRunner::HandOver(TSetupOperation code, const std::string& argument,
                                const std::string& group, const TRunnerChoices& choices) {
    TOrvSetup& engine = *EngineObject;
    std::string program;
    std::string commandLine;
    switch (code) {
    case opInstall: {
        // The service runs this program's own file for an install; without a current program run
        // the name is empty.
        const TProgramRun* run = TProgramRun::Current();
        program = run ? run->ProgramFileName() : std::string();
        const std::string dir = FullWindowsPath(argument);
        commandLine = " /CD /TARGETDIR=" + QuotedInstallerPath(ExcludeTrailingBackslash(dir)) +
                      " /TARGETGROUP=\"" + group + "\"";
        // Each path put on the command line also gets an AppendDriveOption call under the same
        // option name.
        AppendDriveOption(dir, "TARGETDIR", commandLine);
        // The engine takes the target directory before the service runs, so later code sees where
        // the program went.
        engine.SetInstallDir(dir);
        break;
    }
    case opUpdate: {
        program = ExcludeTrailingBackslash(FullWindowsPath(engine.InstallDir));
        const std::string file = FullWindowsPath(argument);
        commandLine = " /UPGRADE /RNW=" + QuotedInstallerPath(file);
        AppendDriveOption(file, "RNW", commandLine);
        break;
    }
    default:
        program = ExcludeTrailingBackslash(FullWindowsPath(engine.InstallDir));
        commandLine = " /STATION";
        break;
    }
    commandLine += " /STARTUP=" + QuotedInstallerPath(ExcludeTrailingBackslash(Settings.StartDir));
    AppendDriveOption(Settings.StartDir, "STARTUP", commandLine);
    // The login session id goes along only in a remote session.
    if (IsRemoteSession())
        commandLine += " /SESSION=" + std::to_string(LoginSessionId());
    if (choices.BackupFiles)
        commandLine += " /BACKUPFILES";
    if (choices.GrantUsersAccess)
        commandLine += " /GUE";
    commandLine += " /AUTO /HIDE";
    AppendDriveOption(program, "PROGRAMPATH", commandLine);

    TOrvRenewClient client;
    const TRenewOutcome outcome = client.RunSetup(
        program, commandLine, [this](int kind, int value) { ServiceProgress(kind, value); });
    // Once the service returns, the labels are cleared and the position is set to 100, whatever
    // maximum the service last set.
    View.Action.clear();
    View.File.clear();
    View.Position = 100;
    if (FrontEnd.WindowShown())
        ShowProgress();
    // An empty outcome text adds no message; otherwise the text is logged as information or as an
    // error, following Success.
    if (!outcome.Text.empty())
        AddMessage(outcome.Success ? kMessageInformation : kMessageError, outcome.Text);
    return outcome.Success;
}

// This is the callback given to RunSetup. Kind 1 resets the bar, 2 sets the position, 3 sets the
// maximum and 5 names the operation. Any other kind changes nothing but still repaints and pumps.
// For example, kind 3 with 250 followed by kind 2 with 125 draws a half-full bar.
void TOperationRunner::ServiceProgress(int kind, int value) {
    switch (kind) {
    case kServiceBarReset:
        View.Position = 0;
        break;
    case kServicePosition:
        View.Position = value;
        break;
    case kServiceMaximum:
        View.Maximum = value;
        break;
    case kServiceOperation:
        View.Action = OperationName(static_cast<TSetupOperation>(value));
        break;
    default:
        break;
    }
    if (FrontEnd.WindowShown())
        FrontEnd.ProgressChanged(View);
    // Events are pumped even without a window, so an abort acts at the next report.
    FrontEnd.ProcessMessages();
}

} // namespace orv
