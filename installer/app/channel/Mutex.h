#pragma once

#include "installer/app/channel/HandledObject.h"
#include "platform/objects/NamedMutex.h"

#include <string_view>

// A named mutex of the update service channel. A mutex that cannot be opened
// or created ends the attempt silently (EAbort).
namespace orv {

class TMutex : public THandledObject<TNamedMutex> {
public:
    static TMutex Open(std::string_view name);
    // Open to every user of the machine; owned by the calling thread when `owned`.
    static TMutex Create(std::string_view name, bool owned);

    // True when owned within `timeoutMs` (negative: without limit). A mutex
    // whose owner died is owned too: nobody waits for a dead owner.
    bool Acquire(int timeoutMs);
    void Release() { Handle.Release(); }

private:
    using THandledObject::THandledObject;
};

} // namespace orv
