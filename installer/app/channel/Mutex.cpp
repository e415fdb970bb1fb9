/*
 * Opens or creates the channel's named mutexes, failing with EAbort, and reduces the platform's
 * acquire result to owned or not owned.
 */
#include "installer/app/channel/Mutex.h"

#include "foundation/core/Errors.h"

namespace orv {

TMutex TMutex::Open(std::string_view name) {
    int error = 0;
    auto mutex = TNamedMutex::Open(name, error);
    if (!mutex)
        throw EAbort();
    return TMutex(std::move(*mutex));
}

TMutex TMutex::Create(std::string_view name, bool owned) {
    int error = 0;
    bool existed = false;
    auto mutex = TNamedMutex::Create(name, owned, EObjectAccess::AllLocalUsers, error, existed);
    if (!mutex)
        throw EAbort();
    return TMutex(std::move(*mutex));
}

bool TMutex::Acquire(int timeoutMs) {
    const EAcquireResult result = Handle.Acquire(timeoutMs);
    // An abandoned mutex now belongs to this thread as well, so the caller must release it like an
    // acquired one.
    return result == EAcquireResult::Acquired || result == EAcquireResult::Abandoned;
}

} // namespace orv
