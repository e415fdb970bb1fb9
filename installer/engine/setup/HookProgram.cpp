#include "foundation/files/UniSysUtils.h"
#include "foundation/processes/ExecApi.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/files/Files.h"
#include "platform/system/WinError.h"

namespace orv {

void TOrvSetup::RunHookProgram(const std::string& file, std::string_view parameter,
                               const std::string& info) {
    if (file.empty() || !FileExists(file))
        return;
    int abort = 0;
    if (OnProgress)
        OnProgress(info, " ", abort, -1, " ");
    // A program path with blanks is quoted, so that it cannot be read as a
    // shorter program followed by arguments.
    const std::string program = file.find(' ') == std::string::npos ? file : "\"" + file + "\"";
    // The backslash before the closing quote is doubled: by the command-line
    // rules a single one would escape the quote and swallow the parameter.
    std::string commandLine = program + " \"" + InstallDir + "\\\" " + std::string(parameter);
    if (Silent)
        commandLine += " /AUTO";
    TRunOptions options;
    options.WaitStepMs = 1000;
    int error = 0;
    const bool started = RunProcess(commandLine, options, &error);
    if (OnProgress)
        OnProgress(" ", " ", abort, -1, " ");
    if (!started)
        throw ESystemError(error, SysErrorMessage(error) + " (" + file + ")");
    if (abort != 0)
        RaiseRuntime(119, "\"%s\" прервано пользователем", {info});
}

} // namespace orv
