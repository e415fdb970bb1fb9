#pragma once

#include "installer/app/channel/HandledObject.h"
#include "platform/objects/NamedEvent.h"

#include <string_view>

// A named auto-reset event of the update service channel. An event that
// cannot be opened or created ends the attempt silently (EAbort).
namespace orv {

class TEvent : public THandledObject<TNamedEvent> {
public:
    static TEvent Open(std::string_view name);
    // Auto-reset, not signalled, open to every user of the machine.
    static TEvent Create(std::string_view name);

    void Signal() { Handle.Set(); }
    // True when signalled within `timeoutMs`; a negative time-out waits without limit.
    bool Wait(int timeoutMs) { return Handle.Wait(timeoutMs); }

private:
    using THandledObject::THandledObject;
};

} // namespace orv
