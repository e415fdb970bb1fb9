/*
 * Wraps a Linux pidfd. Open gets one for a process id, WaitFor polls it until it turns readable,
 * which the kernel does when the process ends, and Signal sends signals through it rather than by
 * id.
 */
#include "platform/processes/ProcessHandle.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orv {

std::optional<TProcessHandle> TProcessHandle::Open(pid_t pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
        return std::nullopt;
    }
    return TProcessHandle(pid, TFileDescriptor(fd));
}

bool TProcessHandle::WaitFor(int timeoutMs) const {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        int wait = -1;
        // The time left is recomputed on each pass, so a poll cut short by a signal does not
        // restart the full time-out; a negative time-out polls with -1, which has no limit.
        if (timeoutMs >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        pollfd item{Handle.Get(), POLLIN, 0};
        const int ready = ::poll(&item, 1, wait);
        if (ready > 0) {
            return true;
        }
        if (ready == 0) {
            return false;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

bool TProcessHandle::Terminate() const {
    return Signal(SIGKILL);
}

bool TProcessHandle::Signal(int signalNumber) const {
    // A process that has already ended (ESRCH) counts as signalled.
    return ::syscall(SYS_pidfd_send_signal, Handle.Get(), signalNumber, nullptr, 0) == 0 ||
           errno == ESRCH;
}

} // namespace orv
