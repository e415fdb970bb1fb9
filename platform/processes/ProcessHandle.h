#pragma once

#include "platform/files/FileDescriptor.h"

#include <optional>
#include <sys/types.h>

// A running process of this machine, held by a pidfd so that it stays the same
// process even when its id is reused after it ended.
namespace orv {

class TProcessHandle {
public:
    // None when the process does not exist or may not be watched.
    static std::optional<TProcessHandle> Open(pid_t pid);

    pid_t Pid() const { return Id; }
    int Fd() const { return Handle.Get(); }
    // True once the process has ended; a negative time-out waits without limit.
    bool WaitFor(int timeoutMs) const;
    bool Ended() const { return WaitFor(0); }
    // Ends the process at once, as TerminateProcess does.
    bool Terminate() const;
    bool Signal(int signalNumber) const;

private:
    TProcessHandle(pid_t pid, TFileDescriptor handle) : Id(pid), Handle(std::move(handle)) {}

    pid_t Id;
    TFileDescriptor Handle;
};

} // namespace orv
