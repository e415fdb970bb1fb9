#pragma once

#include "platform/objects/KernelObject.h"

#include <cstdint>
#include <optional>
#include <string_view>

// A named Windows mutex between processes: owned by one thread at a time,
// acquired again by its owner without blocking, and handed to the next waiter
// as "abandoned" when its owner dies, so that nobody waits for a dead owner.
namespace orv {

enum class EAcquireResult {
    Acquired,
    Abandoned, // acquired, but the former owner died holding it (WAIT_ABANDONED)
    TimedOut,
    Failed,
};

class TNamedMutex {
public:
    static std::optional<TNamedMutex> Create(std::string_view name, bool initiallyOwned,
                                             EObjectAccess access, int& error, bool& existed);
    static std::optional<TNamedMutex> Open(std::string_view name, int& error);

    TNamedMutex(TNamedMutex&& other) noexcept;
    TNamedMutex& operator=(TNamedMutex&&) = delete;
    TNamedMutex(const TNamedMutex&) = delete;
    // Closing a handle releases what was acquired through it, so that the
    // object never stays owned by memory that is gone.
    ~TNamedMutex();

    // A negative time-out waits without limit.
    EAcquireResult Acquire(int timeoutMs);
    // False when the calling thread does not own the mutex.
    bool Release();

private:
    explicit TNamedMutex(TKernelObject object) : Object(std::move(object)) {}
    static std::optional<TNamedMutex> FromObject(std::optional<TKernelObject> object, bool owned);

    TKernelObject Object;
    int HeldCount = 0;
};

} // namespace orv
