/*
 * Reads a helper program's command from a machine setting, falling back to a given default, and
 * starts it with each argument quoted onto one command line. RunDesktopCommand starts the helper
 * through StartDesktopCommand and then waits a bounded time for its exit code.
 */
#include "platform/shell/DesktopCommand.h"

#include "platform/processes/CommandLine.h"
#include "platform/processes/ProgramStart.h"
#include "platform/registry/Registry.h"
#include "platform/system/WinError.h"

namespace orv {

namespace {

// A helper that has not ended by then has handed the document over.
constexpr int kHandOverWaitMs = 5000;

} // namespace

std::string DesktopCommand(std::string_view setting, std::string_view defaultCommand) {
    try {
        // A registry error is treated like a missing setting, and so is a value that is not a
        // string or is empty; all of them give the default.
        const auto value = RegQueryValue(TRootKey::LocalMachine, kPlatformSettingsKey, setting);
        if (value && value->IsString() && !value->Data.empty()) {
            return value->Data;
        }
    } catch (const EWinError&) {
    }
    return std::string(defaultCommand);
}

std::optional<TChildProcess> StartDesktopCommand(std::string_view command,
                                                 const std::vector<std::string>& arguments) {
    std::string line = CommandLineFromHostPath(command);
    for (const std::string& argument : arguments) {
        line += ' ';
        line += QuoteArgument(argument);
    }
    int error = 0;
    return StartCommandLine(line, true, error);
}

bool RunDesktopCommand(std::string_view command, const std::vector<std::string>& arguments) {
    auto helper = StartDesktopCommand(command, arguments);
    if (!helper) {
        return false;
    }
    const auto exitCode = helper->Wait(kHandOverWaitMs);
    // An empty exit code means the helper still ran after kHandOverWaitMs (5 seconds) and counts
    // as having handed over; an exit code counts only when it is 0.
    return !exitCode || *exitCode == 0;
}

} // namespace orv
