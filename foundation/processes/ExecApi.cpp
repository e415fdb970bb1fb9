#include "foundation/processes/ExecApi.h"

#include "platform/machine/Drives.h"
#include "platform/machine/PathMapping.h"
#include "platform/processes/ChildProcess.h"
#include "platform/processes/CommandLine.h"
#include "platform/processes/ProcessList.h"
#include "platform/shell/ShellFolders.h"
#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"
#include "platform/windows/WindowMessages.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <signal.h>
#include <unistd.h>

namespace orv {

namespace {

namespace fs = std::filesystem;

constexpr int kCancelCloseTimeoutMs = 3000;

void SetError(int* lastError, int code) {
    if (lastError != nullptr) {
        *lastError = code;
    }
}

bool HasExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    return dot != std::string_view::npos &&
           name.find_first_of("\\/", dot) == std::string_view::npos;
}

// The names a Windows program name may have here: as given; without ".exe"
// for our own Linux programs; with ".exe" when it has no extension at all.
std::vector<std::string> CandidateNames(std::string_view name) {
    std::vector<std::string> names{std::string(name)};
    if (name.size() > 4 && SameText(name.substr(name.size() - 4), ".exe")) {
        names.emplace_back(name.substr(0, name.size() - 4));
    } else if (!HasExtension(name)) {
        names.push_back(std::string(name) + ".exe");
    }
    return names;
}

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

fs::path OwnProgramDir() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path();
}

std::vector<fs::path> HostSearchPath() {
    std::vector<fs::path> dirs;
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest = path;
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            const auto entry = rest.substr(0, colon);
            if (!entry.empty() && entry.front() == '/') {
                dirs.emplace_back(std::string(entry));
            }
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    return dirs;
}

std::vector<fs::path> SearchDirs() {
    std::vector<fs::path> dirs{OwnProgramDir()};
    std::error_code error;
    dirs.push_back(fs::current_path(error));
    for (const auto folder : {TSpecialFolder::System, TSpecialFolder::Windows}) {
        try {
            dirs.push_back(HostPath(SpecialFolderPath(folder)));
        } catch (const EWinError&) {
        }
    }
    for (fs::path& dir : HostSearchPath()) {
        dirs.push_back(std::move(dir));
    }
    return dirs;
}

// The host file of a program name as CreateProcess would find it: a path is
// mapped to the host, a bare name is looked for in our own directory, the
// current one, the system directories and then the host's PATH.
std::optional<fs::path> FindProgram(std::string_view name, int& error) {
    error = kErrorFileNotFound;
    if (name.empty()) {
        return std::nullopt;
    }
    if (name.find_first_of("\\/:") != std::string_view::npos) {
        for (const auto& candidate : CandidateNames(name)) {
            try {
                const fs::path host = HostPath(candidate);
                if (IsFile(host)) {
                    return host;
                }
            } catch (const EWinError& failure) {
                error = failure.Code;
                return std::nullopt;
            }
        }
        return std::nullopt;
    }
    for (const auto& dir : SearchDirs()) {
        for (const auto& candidate : CandidateNames(name)) {
            if (IsFile(dir / candidate)) {
                return dir / candidate;
            }
        }
    }
    return std::nullopt;
}

std::optional<TChildProcess> Start(std::string_view commandLine, bool ownSession, int outputFd,
                                   int* lastError) {
    auto arguments = SplitCommandLine(commandLine);
    if (arguments.empty()) {
        SetError(lastError, kErrorFileNotFound);
        return std::nullopt;
    }
    int error = 0;
    const auto program = FindProgram(arguments.front(), error);
    if (!program) {
        SetError(lastError, error);
        return std::nullopt;
    }
    TSpawnRequest request;
    request.Program = program->string();
    request.Arguments = std::move(arguments);
    request.OwnSession = ownSession;
    request.OutputFd = outputFd;
    request.ErrorFd = outputFd;
    auto child = TChildProcess::Spawn(request, error);
    SetError(lastError, error);
    return child;
}

// So that the medium can be changed while the child runs.
void LeaveRemovableDrive() {
    try {
        const std::string current = CurrentDirectory();
        if (current.size() >= 2 && current[1] == ':' &&
            DriveType(current.substr(0, 2)) == TDriveType::Removable) {
            SetCurrentDirectory(WindowsPathOfHost(OwnProgramDir()));
        }
    } catch (const EWinError&) {
    }
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

bool RunProcess(std::string_view commandLine, const TRunOptions& options, int* lastError) {
    LeaveRemovableDrive();
    if (SplitCommandLine(commandLine).empty()) {
        SetError(lastError, kErrorFileNotFound);
        return false;
    }
    if (options.ProcessMessages) {
        options.ProcessMessages();
    }
    auto child = Start(commandLine, true, -1, lastError);
    if (!child) {
        return false;
    }
    if (options.Wait) {
        const int step = options.WaitStepMs > 0 ? options.WaitStepMs : 1;
        while (!child->Wait(step)) {
            if (options.ProcessMessages) {
                options.ProcessMessages();
            }
            if (options.Cancelled && options.Cancelled()) {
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
    const auto child = Start(commandLine, true, -1, lastError);
    return child ? child->Pid() : 0;
}

std::optional<int> RunProcessBriefly(std::string_view commandLine, int timeoutMs, int* lastError) {
    auto child = Start(commandLine, true, -1, lastError);
    return child ? child->Wait(timeoutMs) : std::nullopt;
}

int RunConsoleCapture(std::string_view commandLine, std::string& output, int& exitCode,
                      const std::function<void()>& started) {
    output.clear();
    exitCode = -1;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return WinErrorFromErrno(errno);
    }
    TFileDescriptor readEnd(fds[0]);
    TFileDescriptor writeEnd(fds[1]);
    int error = 0;
    auto child = Start(commandLine, false, writeEnd.Get(), &error);
    // Only the child may hold the write end, so that the pipe closes with it.
    writeEnd.Reset();
    if (!child) {
        return error;
    }
    if (started) {
        started();
    }
    char chunk[4096];
    for (;;) {
        const ssize_t count = ::read(readEnd.Get(), chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        output.append(chunk, static_cast<std::size_t>(count));
    }
    exitCode = *child->Wait(-1);
    output = Trimmed(output);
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
            PostWindowMessage(window.Handle, wm::QueryEndSession, 0, wm::EndSessionLogoff);
            PostWindowMessage(window.Handle, wm::Close, 0, 0);
            asked = true;
        }
    }
    if (!asked) {
        process->Signal(SIGTERM);
    }
    if (process->WaitFor(timeoutMs)) {
        return 1;
    }
    return process->Terminate() ? 2 : 0;
}

std::string ProcessImageName(pid_t pid) {
    const std::string host = ProcessImagePath(pid);
    if (host.empty()) {
        return {};
    }
    try {
        return WindowsPathOfHost(host);
    } catch (const EWinError&) {
        return {};
    }
}

std::vector<TProcessInfo> EnumerateProcesses() {
    std::vector<TProcessInfo> processes;
    for (const auto& entry : EnumerateHostProcesses()) {
        processes.push_back(
            {entry.Pid, ProcessImageName(entry.Pid), static_cast<int>(entry.Session)});
    }
    return processes;
}

bool IsOnlyInstance(std::string_view programFileName, bool sameSession) {
    const bool bareName = programFileName.find_first_of("\\/:") == std::string_view::npos;
    std::string program;
    if (!bareName) {
        try {
            program = HostPath(programFileName).string();
        } catch (const EWinError&) {
            return true;
        }
    }
    const auto self = ProcessEntry(::getpid());
    for (const auto& entry : EnumerateHostProcesses()) {
        if (entry.Pid == ::getpid() || entry.ImagePath.empty() ||
            (sameSession && self && !SameLoginSession(*self, entry))) {
            continue;
        }
        // The host path resolved case-insensitively names the one file; a bare
        // name is compared with the program's file name.
        const bool same =
            bareName ? SameText(fs::path(entry.ImagePath).filename().string(), programFileName) ||
                           SameText(fs::path(entry.ImagePath).filename().string() + ".exe",
                                    programFileName)
                     : entry.ImagePath == program;
        if (same) {
            return false;
        }
    }
    return true;
}

std::optional<std::filesystem::path> FindOnHostPath(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    for (const auto& dir : HostSearchPath()) {
        if (IsFile(dir / name) && ::access((dir / name).c_str(), X_OK) == 0) {
            return dir / name;
        }
    }
    return std::nullopt;
}

} // namespace orv
