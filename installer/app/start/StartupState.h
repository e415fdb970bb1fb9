#pragma once

#include "installer/engine/setup/SetupOperation.h"

#include <cstdint>
#include <optional>
#include <string>

// What the command line of orvsetup asks for. The start fills it; the
// operation runner and the main window read it for the rest of the run.
namespace orv {

inline constexpr const char* kDefaultLogFileName = "orvsetup.log";

struct TStartupState {
    // "/AUTO", or forced when no user is present: no questions, results in
    // the log file, the window closes after the operation.
    bool AutoMode = false;
    // "/HIDE", or forced when no user is present: the main window is not shown.
    bool Hidden = false;
    // "/HIDE": every form the program shows stays above the other windows.
    bool TopMost = false;
    // The operation of "/CD", "/RNW", "/CHECK" and the others; opNone for none.
    TSetupOperation Operation = opNone;
    // Installation or distribution directory, or the update file of "/RNW".
    std::string OperationArgument;
    std::string TargetGroup;
    // With a trailing delimiter; empty until given (then the program's folder).
    std::string StartDir;
    std::string LogFileName = kDefaultLogFileName;
    // The window of "/PROGRESSINFO" that follows the progress; 0 for none.
    std::uint32_t ProgressWindow = 0;
    // "/ORVSERVICE": started by the update service.
    bool StartedByService = false;
    // "/ORVRENEWSERVICE": runs on behalf of the update service.
    bool ServiceInUse = false;
    // "/IGNOREERRORS": recorded, nothing reads it.
    bool IgnoreErrors = false;
    // "/BACKUPFILES" and "/GUE": the window's check boxes are set.
    bool BackupFiles = false;
    bool GrantUsersAccess = false;
    // "/LANGUAGE": the identifier to select from the languages file.
    std::optional<std::string> LanguageId;
    // "/SESSION": the session for questions and messages (-1 when the value
    // is not a number); given at all, it makes the program non-interactive.
    std::optional<int> Session;
};

} // namespace orv
