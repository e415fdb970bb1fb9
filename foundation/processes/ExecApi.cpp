/*
 * Maps the platform's process start, wait, capture and window calls onto the results the header
 * declares. RunProcess and StartProcess first move the current directory off a removable drive.
 * They then start through Start, which copies the start error into the optional lastError.
 * CloseProcess is public and also serves RunProcess's cancellation. EnumerateProcesses and
 * IsOnlyInstance read the host's process list.
 */
#include "foundation/processes/ExecApi.h"

#include "foundation/files/UniSysUtils.h"
#include "platform/machine/Drives.h"
#include "platform/machine/PathMapping.h"
#include "platform/processes/CommandLine.h"
#include "platform/processes/ProcessList.h"
#include "platform/processes/ProgramStart.h"
#include "platform/system/ModuleFile.h"
#include "platform/system/WinError.h"
#include "platform/text/TextTrim.h"
#include "platform/windows/WindowMessages.h"

#include <optional>
#include <signal.h>
#include <unistd.h>

namespace orv {

namespace {

constexpr int kCancelCloseTimeoutMs = 3000;

void SetError(int* lastError, int code) {
    if (lastError != nullptr) {
        *lastError = code;
    }
}

std::optional<TChildProcess> Start(std::string_view commandLine, int* lastError) {
    int error = 0;
    // The error is copied even when the start succeeds, so lastError always reflects this attempt.
    auto child = StartCommandLine(commandLine, true, error);
    SetError(lastError, error);
    return child;
}

// So that the medium can be changed while the child runs.
void LeaveRemovableDrive() {
    try {
        const std::string current = CurrentDirectory();
        // Only drive-letter paths such as "E:\data" are checked. Any system error leaves the
        // directory as it is.
        if (current.size() >= 2 && current[1] == ':' &&
            DriveType(current.substr(0, 2)) == TDriveType::Removable) {
            SetCurrentDirectory(ExtractFileDir(ModuleFileName()));
        }
    } catch (const EWinError&) {
    }
}

} // namespace

bool RunProcess(std::string_view commandLine, const TRunOptions& options, int* lastError) {
    LeaveRemovableDrive();
    // A command line that splits into nothing is reported as a missing file without trying to
    // start it.
    if (SplitCommandLine(commandLine).empty()) {
        SetError(lastError, kErrorFileNotFound);
        return false;
    }
    if (options.ProcessMessages) {
        options.ProcessMessages();
    }
    auto child = Start(commandLine, lastError);
    if (!child) {
        return false;
    }
    if (options.Wait) {
        // A step of 0 or less becomes 1 ms.
        const int step = options.WaitStepMs > 0 ? options.WaitStepMs : 1;
        // Wait gives the exit code once the child has ended; until then each step lets the caller
        // pump messages and check for cancellation.
        while (!child->Wait(step)) {
            if (options.ProcessMessages) {
                options.ProcessMessages();
            }
            if (options.Cancelled && options.Cancelled()) {
                // CloseProcess itself waits up to 3000 ms for the end.
                CloseProcess(child->Pid(), kCancelCloseTimeoutMs);
            }
        }
    }
    if (options.ProcessMessages) {
        options.ProcessMessages();
    }
    return true;
}

pid_t StartProcess(std::string_view commandLine, bool /*minimised*/, int* lastError) {
    LeaveRemovableDrive();
    const auto child = Start(commandLine, lastError);
    return child ? child->Pid() : 0;
}

std::optional<int> RunProcessBriefly(std::string_view commandLine, int timeoutMs, int* lastError) {
    auto child = Start(commandLine, lastError);
    return child ? child->Wait(timeoutMs) : std::nullopt;
}

int RunConsoleCapture(std::string_view commandLine, std::string& output, int& exitCode,
                      const std::function<void()>& started) {
    output.clear();
    // Set before the capture, so a failure leaves empty output and -1.
    exitCode = -1;
    int error = 0;
    const auto captured = CaptureCommandLine(commandLine, started, error);
    if (!captured) {
        return error;
    }
    output = std::string(Trim(captured->Text));
    exitCode = captured->ExitCode;
    // -1 stands for success here, as opposed to an error code.
    return -1;
}

int CloseProcess(pid_t pid, int timeoutMs) {
    const auto process = TProcessHandle::Open(pid);
    if (!process) {
        return 0;
    }
    bool asked = false;
    for (const auto& window : EnumerateWindows()) {
        if (window.Pid == pid) {
            // Both messages are only posted, so the WaitFor below is what gives the windows time
            // to react.
            PostWindowMessage(window.Handle, wm::QueryEndSession, 0, wm::EndSessionLogoff);
            PostWindowMessage(window.Handle, wm::Close, 0, 0);
            asked = true;
        }
    }
    if (!asked) {
        // A process with no window to ask gets SIGTERM instead.
        process->Signal(SIGTERM);
    }
    if (process->WaitFor(timeoutMs)) {
        return 1;
    }
    return process->Terminate() ? 2 : 0;
}

std::string ProcessImageName(pid_t pid) {
    return ProcessProgramFile(pid);
}

std::vector<TProcessInfo> EnumerateProcesses() {
    std::vector<TProcessInfo> processes;
    for (const auto& entry : EnumerateHostProcesses()) {
        processes.push_back(
            {entry.Pid, ProcessProgramFile(entry.Pid), static_cast<int>(entry.Session)});
    }
    return processes;
}

bool IsOnlyInstance(std::string_view programFileName, bool sameSession) {
    const auto self = ProcessEntry(::getpid());
    for (const auto& entry : ProcessesRunning(programFileName)) {
        // Another process counts unless sessions are compared and it lies in another session. E.g.
        // self in session 1 and another instance in session 2 with sameSession true: ignored. When
        // the own entry cannot be found, every other process counts.
        if (entry.Pid != ::getpid() && !(sameSession && self && !SameLoginSession(*self, entry))) {
            return false;
        }
    }
    return true;
}

} // namespace orv
