#pragma once

#include <atomic>
#include <cstdint>

// Waiting on a 32-bit word of memory shared between processes.
namespace orv {

// Sleeps while the word holds `expected`, at most `timeoutMs` (negative: no
// limit); returns early on a wake or a spurious wake-up, so callers re-check.
void FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t expected, int timeoutMs);
void FutexWakeAll(std::atomic<std::uint32_t>& word);

} // namespace orv
