#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// The processes of the machine as the process snapshot of Windows showed them.
namespace orv {

struct TProcessEntry {
    pid_t Pid = 0;
    uid_t User = 0;
    // The login session: the kernel's audit session when it keeps one, else 0.
    std::uint32_t Session = 0;
    // Host path of the program the process runs; empty when it may not be read
    // (a process of another user) or the process has none (a kernel thread).
    std::string ImagePath;
};

std::vector<TProcessEntry> EnumerateHostProcesses();
std::optional<TProcessEntry> ProcessEntry(pid_t pid);

// The host path of a process's program, empty when it cannot be read. A
// program file replaced while it runs still gives its path.
std::string ProcessImagePath(pid_t pid);

// The Windows path of a process's program (through the drive that holds it
// most closely); empty when it cannot be told.
std::string ProcessProgramFile(pid_t pid);

// The processes that run a program. A path names one file, found as HostPath
// finds it (without case); a bare name is compared without case with the
// programs' file names, also with ".exe" added. None for a path that names no
// file of the machine.
std::vector<TProcessEntry> ProcessesRunning(std::string_view program);

// Processes of one login session are those of the same user in the same
// kernel session (or, without one, of the same user).
bool SameLoginSession(const TProcessEntry& a, const TProcessEntry& b);

} // namespace orv
