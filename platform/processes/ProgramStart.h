#pragma once

#include "platform/processes/ChildProcess.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Programs started from Windows command lines. The line is split by the
// Windows rules and its program found as CreateProcess found it, then executed
// directly: no shell ever reads it, so no character of an argument changes
// what runs.
namespace orv {

// Starts the program of the command line. A path is mapped to its host file;
// a bare name is looked for in the running program's folder, the current
// folder, the system folders and then the host's PATH. "X.exe" is also found
// as our Linux program "X", and a name without extension also as "X.exe".
// None when the line is empty or the program cannot be started; `error` then
// holds the Windows error code (file not found, bad format, access denied).
std::optional<TChildProcess> StartCommandLine(std::string_view commandLine, bool ownSession,
                                              int& error);

// What a console program wrote to its standard output and error together.
struct TConsoleOutput {
    std::string Text;
    int ExitCode = -1;
};

// Runs the command line with its standard output and error in one pipe and
// waits for its end. `started` is called once the program runs. None when the
// pipe cannot be made or the program cannot be started; `error` then holds the
// Windows error code.
std::optional<TConsoleOutput> CaptureCommandLine(std::string_view commandLine,
                                                 const std::function<void()>& started, int& error);

// True for a file (a Windows path) that runs here: an executable host program,
// not a Windows one.
bool RunsHere(std::string_view path);

// The file a Windows program name stands for in its folder: the name as
// given when that file exists, else our Linux program of the name without
// ".exe" ("X.exe" is also "X"); empty when neither exists.
std::string ExistingProgramFile(std::string_view path);

// Windows ran any ".exe" file; here a program of this host needs its execute
// bits. A file that holds one (an ELF executable) gets them where it may be
// read; any other file stays as it is. Raises EWinError.
void AllowProgramToRun(std::string_view path);

// The command line of a program found through the host's PATH alone (as
// execvp looks), for commands that stand in for the desktop and must never be
// taken from a folder of documents or of the program: the program's path
// quoted, then the rest of `commandLine` unchanged. A line whose program is a
// path, or is not on the PATH, comes back as it is.
std::string CommandLineFromHostPath(std::string_view commandLine);

} // namespace orv
