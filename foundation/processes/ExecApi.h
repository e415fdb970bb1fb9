#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// Starting, watching and closing other programs. A command line is split by
// the Windows rules and its program found and executed directly: no shell
// ever reads it, so no character of an argument changes what runs. Failures
// are reported by the results; `lastError`, when given, receives the Windows
// error code of a program that could not be started.
namespace orv {

struct TRunOptions {
    bool Hidden = false; // the shown state of a program's windows is its own here
    bool Wait = true;
    int WaitStepMs = 100;
    // Processes the caller's pending window messages, between wait steps.
    std::function<void()> ProcessMessages;
    // Asked between wait steps; true closes the program (CloseProcess, 3000 ms).
    std::function<bool()> Cancelled;
};

// Runs a program and, unless told otherwise, waits for its end. False for an
// empty command line or a program that cannot be started.
bool RunProcess(std::string_view commandLine, const TRunOptions& options = {},
                int* lastError = nullptr);

// Starts a program without waiting; its process id, or 0.
pid_t StartProcess(std::string_view commandLine, bool minimised = false, int* lastError = nullptr);

// Starts a program and waits at most `timeoutMs` for its end: its exit code,
// or nothing when it still runs then (it is left to run) or could not be
// started (see `lastError`).
std::optional<int> RunProcessBriefly(std::string_view commandLine, int timeoutMs,
                                     int* lastError = nullptr);

// Runs a console program with its standard output and error in one pipe and
// waits for its end. `output` is what it wrote, trimmed; `exitCode` its exit
// code or -1. `started`, when given, is called once it runs. Returns -1, or
// the Windows error code when the pipe cannot be made or the program cannot
// be started.
int RunConsoleCapture(std::string_view commandLine, std::string& output, int& exitCode,
                      const std::function<void()>& started = {});

// Asks the process's windows to close (query-end-session for a log-off, then
// close; a process without windows gets the system's termination request),
// waits up to the time-out and then terminates it. 1: it ended by itself,
// 2: it was terminated, 0: it could not be opened or terminated.
int CloseProcess(pid_t pid, int timeoutMs);

// The Windows path of the program a process runs; empty when it cannot be told.
std::string ProcessImageName(pid_t pid);

struct TProcessInfo {
    pid_t Pid = 0;
    std::string ImageName; // Windows path; empty when it cannot be told
    int Session = 0;
};
std::vector<TProcessInfo> EnumerateProcesses();

// True when no other process runs the program (its full name, or for a bare
// name its file name, compared without case); with `sameSession` only the
// caller's login session counts.
bool IsOnlyInstance(std::string_view programFileName, bool sameSession);

} // namespace orv
