/*
 * Starts a program with posix_spawn, keeps a process handle to it and reaps it for its exit code.
 * Spawn sets the child's standard handles, closes its other descriptors, may change its directory
 * and session, and restores default signal handling. Wait waits through the handle, then collects
 * the status with waitpid once and caches the code. A child never waited for is reaped by the
 * destructor at once, or by a detached thread once it ends.
 */
#include "platform/processes/ChildProcess.h"

#include "platform/system/WinError.h"

#include <cerrno>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace orv {

namespace {

// Windows refuses a file that is no program with "not a Win32 application";
// here that is a file without execute permission.
int SpawnError(const std::string& program, int error) {
    // Only an EACCES on a regular file with no execute bit for anyone becomes the bad-format code;
    // any other failure keeps the errno mapping.
    struct stat info {};
    if (error == EACCES && ::stat(program.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0) {
        return kErrorBadExeFormat;
    }
    return WinErrorFromErrno(error);
}

// Pairs each posix_spawn init with its destroy, so every return from Spawn frees both.
class TSpawnSetup {
public:
    TSpawnSetup() {
        posix_spawn_file_actions_init(&Actions);
        posix_spawnattr_init(&Attributes);
    }
    ~TSpawnSetup() {
        posix_spawn_file_actions_destroy(&Actions);
        posix_spawnattr_destroy(&Attributes);
    }
    TSpawnSetup(const TSpawnSetup&) = delete;
    TSpawnSetup& operator=(const TSpawnSetup&) = delete;

    posix_spawn_file_actions_t Actions;
    posix_spawnattr_t Attributes;
};

// A child killed by signal 9 reports 137, as shells do; a status that is neither an exit nor a
// signal gives -1.
int ToExitCode(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return -1;
}

} // namespace

std::optional<TChildProcess> TChildProcess::Spawn(const TSpawnRequest& request, int& error) {
    if (request.Program.empty() || request.Arguments.empty()) {
        error = kErrorFileNotFound;
        return std::nullopt;
    }
    TSpawnSetup setup;
    const int handles[] = {request.InputFd, request.OutputFd, request.ErrorFd};
    // Entries 0, 1 and 2 of handles match STDIN, STDOUT and STDERR, so each non-negative
    // descriptor is duplicated onto that number; a negative one leaves the inherited handle.
    for (int target = STDIN_FILENO; target <= STDERR_FILENO; ++target) {
        if (handles[target] >= 0) {
            posix_spawn_file_actions_adddup2(&setup.Actions, handles[target], target);
        }
    }
    // Nothing of ours but the standard handles reaches the child.
    posix_spawn_file_actions_addclosefrom_np(&setup.Actions, STDERR_FILENO + 1);
    if (!request.Directory.empty()) {
        posix_spawn_file_actions_addchdir_np(&setup.Actions, request.Directory.c_str());
    }
    // Resets every signal to its default action and clears the mask in the child, so signals this
    // process ignores or blocks stay that way only here.
    sigset_t signals;
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&setup.Attributes, &signals);
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&setup.Attributes, &signals);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (request.OwnSession) {
        flags |= POSIX_SPAWN_SETSID;
    }
    posix_spawnattr_setflags(&setup.Attributes, flags);

    std::vector<char*> argv;
    for (const auto& argument : request.Arguments) {
        // The pointers into the request's strings live until posix_spawn returns; argv ends with
        // the null entry the call requires.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int result = posix_spawn(&pid, request.Program.c_str(), &setup.Actions, &setup.Attributes,
                                   argv.data(), environ);
    if (result != 0) {
        error = SpawnError(request.Program, result);
        return std::nullopt;
    }
    auto handle = TProcessHandle::Open(pid);
    if (!handle) {
        // Only when the system refuses a pidfd: end the child rather than lose it.
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        error = WinErrorFromErrno(errno);
        return std::nullopt;
    }
    error = kErrorSuccess;
    return TChildProcess(std::move(*handle));
}

// Marks the moved-from object as reaped, so its destructor does not wait on a pid it no longer
// holds.
TChildProcess::TChildProcess(TChildProcess&& other) noexcept
    : Handle(std::move(other.Handle)), Reaped(std::exchange(other.Reaped, true)),
      ExitCode(other.ExitCode) {}

TChildProcess::~TChildProcess() {
    if (Reaped) {
        return;
    }
    const pid_t pid = Handle.Pid();
    int status = 0;
    // 0 means the child still runs; the detached thread blocks until it ends and reaps it once
    // this object is gone.
    if (::waitpid(pid, &status, WNOHANG) == 0) {
        std::thread([pid] {
            int ignored = 0;
            while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
}

std::optional<int> TChildProcess::Wait(int timeoutMs) {
    if (Reaped) {
        return ExitCode;
    }
    // Returns empty when the time-out passes first, leaving the child to a later Wait or to the
    // destructor.
    if (!Handle.WaitFor(timeoutMs)) {
        return std::nullopt;
    }
    int status = 0;
    pid_t result = 0;
    while ((result = ::waitpid(Handle.Pid(), &status, 0)) < 0 && errno == EINTR) {
    }
    Reaped = true;
    // A failed waitpid records -1 as the exit code.
    ExitCode = result < 0 ? -1 : ToExitCode(status);
    return ExitCode;
}

} // namespace orv
