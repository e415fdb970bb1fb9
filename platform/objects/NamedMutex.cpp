/*
 * Keeps a process-shared, robust, recursive pthread mutex in a kernel object's payload. Create
 * sets the mutex up only inside the new-object callback, so no other process sees it
 * uninitialised, and may lock it there for the creator. Each handle counts its own successful
 * acquisitions in HeldCount, and the destructor releases that many times, so closing a handle
 * leaves nothing it acquired still owned.
 */
#include "platform/objects/NamedMutex.h"

#include <cerrno>
#include <ctime>
#include <pthread.h>
#include <utility>

namespace orv {

namespace {

pthread_mutex_t& MutexOf(const TKernelObject& object) {
    return *static_cast<pthread_mutex_t*>(object.Payload());
}

// Robust makes a lock whose owner died report EOWNERDEAD instead of blocking forever; recursive
// lets the owning thread lock again, each lock needing its own unlock.
bool InitialiseMutex(pthread_mutex_t& mutex) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    const bool done = pthread_mutex_init(&mutex, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
    return done;
}

} // namespace

std::optional<TNamedMutex> TNamedMutex::FromObject(std::optional<TKernelObject> object,
                                                   bool owned) {
    if (!object) {
        return std::nullopt;
    }
    TNamedMutex mutex(std::move(*object));
    mutex.HeldCount = owned ? 1 : 0;
    return mutex;
}

std::optional<TNamedMutex> TNamedMutex::Create(std::string_view name, bool initiallyOwned,
                                               EObjectAccess access, int& error, bool& existed) {
    // Only the creator takes the initial ownership, as CreateMutex does, before
    // anybody else can open the mutex.
    bool owned = false;
    // owned is captured by reference because the callback runs inside Open; for an existing mutex
    // the callback never runs and owned stays false.
    const auto initialise = [initiallyOwned, &owned](void* payload) {
        auto& mutex = *static_cast<pthread_mutex_t*>(payload);
        if (!InitialiseMutex(mutex)) {
            return false;
        }
        owned = initiallyOwned && pthread_mutex_lock(&mutex) == 0;
        return true;
    };
    auto object =
        TKernelObject::Open({name, EObjectKind::Mutex, sizeof(pthread_mutex_t), true, true, access},
                            error, existed, initialise);
    return FromObject(std::move(object), owned);
}

std::optional<TNamedMutex> TNamedMutex::Open(std::string_view name, int& error) {
    bool existed = false;
    auto object = TKernelObject::Open({name, EObjectKind::Mutex, sizeof(pthread_mutex_t), false,
                                       true, EObjectAccess::CurrentUser},
                                      error, existed);
    return FromObject(std::move(object), false);
}

TNamedMutex::TNamedMutex(TNamedMutex&& other) noexcept
    : Object(std::move(other.Object)), HeldCount(std::exchange(other.HeldCount, 0)) {}

TNamedMutex::~TNamedMutex() {
    while (HeldCount > 0 && Release()) {
    }
}

EAcquireResult TNamedMutex::Acquire(int timeoutMs) {
    auto& mutex = MutexOf(Object);
    int result = 0;
    if (timeoutMs < 0) {
        result = pthread_mutex_lock(&mutex);
    } else {
        timespec deadline{};
        // CLOCK_MONOTONIC matches the clock given to pthread_mutex_clocklock, so a change of the
        // wall clock neither shortens nor stretches the wait.
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += timeoutMs / 1000;
        deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
        // Carries a nanosecond overflow: 900 ms added to a tv_nsec of 500000000 gives 1400000000,
        // turned into one more second and 400000000.
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        result = pthread_mutex_clocklock(&mutex, CLOCK_MONOTONIC, &deadline);
    }
    switch (result) {
    case 0:
        ++HeldCount;
        return EAcquireResult::Acquired;
    case EOWNERDEAD:
        // Marks the state consistent again so that the mutex stays usable after this owner
        // unlocks; the caller owns it now and learns of the dead owner through Abandoned.
        pthread_mutex_consistent(&mutex);
        ++HeldCount;
        return EAcquireResult::Abandoned;
    case ETIMEDOUT:
        return EAcquireResult::TimedOut;
    default:
        return EAcquireResult::Failed;
    }
}

bool TNamedMutex::Release() {
    if (pthread_mutex_unlock(&MutexOf(Object)) != 0) {
        return false;
    }
    // The count stays at zero or above even when an unlock succeeds for a lock this handle did not
    // count.
    if (HeldCount > 0) {
        --HeldCount;
    }
    return true;
}

} // namespace orv
