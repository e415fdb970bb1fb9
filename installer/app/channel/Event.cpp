/*
 * Opens or creates the channel's named events and turns any platform failure into EAbort; the
 * platform's error code and the existed flag are dropped.
 */
#include "installer/app/channel/Event.h"

#include "foundation/core/Errors.h"

namespace orv {

TEvent TEvent::Open(std::string_view name) {
    int error = 0;
    auto event = TNamedEvent::Open(name, error);
    if (!event)
        throw EAbort();
    return TEvent(std::move(*event));
}

TEvent TEvent::Create(std::string_view name) {
    int error = 0;
    bool existed = false;
    auto event =
        TNamedEvent::Create(name, false, false, EObjectAccess::AllLocalUsers, error, existed);
    if (!event)
        throw EAbort();
    return TEvent(std::move(*event));
}

} // namespace orv
