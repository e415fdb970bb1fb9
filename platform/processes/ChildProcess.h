#pragma once

#include "platform/processes/ProcessHandle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Starting a program of the host directly (never through a shell) and
// following it to its end.
namespace orv {

struct TSpawnRequest {
    std::string Program;                // host path of the executable
    std::vector<std::string> Arguments; // the argument vector, its first item included
    std::string Directory;              // host directory to start in; empty keeps ours
    // The child gets a session of its own, away from our terminal, as a Windows
    // program started with a new console and a new process group.
    bool OwnSession = false;
    // Standard handles for the child; -1 keeps ours.
    int InputFd = -1;
    int OutputFd = -1;
    int ErrorFd = -1;
};

class TChildProcess {
public:
    // None when the program could not be started; `error` then holds the
    // Windows error code of the failure.
    static std::optional<TChildProcess> Spawn(const TSpawnRequest& request, int& error);

    TChildProcess(TChildProcess&& other) noexcept;
    TChildProcess& operator=(TChildProcess&&) = delete;
    TChildProcess(const TChildProcess&) = delete;
    // A child still running is left to run; its end is collected in the background.
    ~TChildProcess();

    pid_t Pid() const { return Handle.Pid(); }
    const TProcessHandle& Process() const { return Handle; }
    // The exit code once the child has ended within the time-out (negative:
    // without limit); a child ended by a signal gives 128 plus its number, and
    // -1 stands for a code that could not be read.
    std::optional<int> Wait(int timeoutMs);

private:
    explicit TChildProcess(TProcessHandle handle) : Handle(std::move(handle)) {}

    TProcessHandle Handle;
    bool Reaped = false;
    int ExitCode = -1;
};

} // namespace orv
