#pragma once

#include "platform/objects/KernelObject.h"

#include <cstdint>
#include <optional>
#include <string_view>

// A named Windows event between processes: auto-reset (one waiter is released
// and the event clears itself) or manual (stays set until reset).
namespace orv {

class TNamedEvent {
public:
    // Open-or-create; an existing event keeps its own kind and state.
    static std::optional<TNamedEvent> Create(std::string_view name, bool manualReset,
                                             bool initiallySet, EObjectAccess access, int& error,
                                             bool& existed);
    static std::optional<TNamedEvent> Open(std::string_view name, int& error);

    void Set();
    void Reset();
    // True when the event was (or became) set within the time-out; a negative
    // time-out waits without limit.
    bool Wait(int timeoutMs);

private:
    struct TState;
    explicit TNamedEvent(TKernelObject object) : Object(std::move(object)) {}
    TState& State() const;

    TKernelObject Object;
};

} // namespace orv
