/*
 * Wraps the Linux futex call so that threads of any process can sleep on, and wake one another
 * through, a 32-bit word in shared memory.
 */
#include "platform/objects/Futex.h"

#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orv {

// The atomic's address goes to the kernel as a plain word, so the atomic must hold no extra bytes.
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

void FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t expected, int timeoutMs) {
    // 2500 ms splits into 2 s and 500000000 ns, taken by FUTEX_WAIT as a relative time-out.
    timespec timeout{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT, expected,
              timeoutMs < 0 ? nullptr : &timeout, nullptr, 0);
}

// INT_MAX as the count wakes every sleeper on the word.
void FutexWakeAll(std::atomic<std::uint32_t>& word) {
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE, INT_MAX, nullptr,
              nullptr, 0);
}

} // namespace orv
