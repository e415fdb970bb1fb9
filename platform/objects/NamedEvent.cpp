/*
 * Keeps an event's state in a kernel object's payload: a signalled word that waiters sleep on
 * through the futex, and a reset kind fixed when the event is made. Set stores 1 and wakes all
 * sleepers. A manual event's waiters then all return, while an auto-reset event's waiters race to
 * clear the word and only the winner returns. Reset only stores 0 and wakes nobody.
 */
#include "platform/objects/NamedEvent.h"

#include "platform/objects/Futex.h"

#include <atomic>
#include <chrono>

namespace orv {

struct TNamedEvent::TState {
    std::atomic<std::uint32_t> Signalled;
    std::uint32_t ManualReset;
};

std::optional<TNamedEvent> TNamedEvent::Create(std::string_view name, bool manualReset,
                                               bool initiallySet, EObjectAccess access, int& error,
                                               bool& existed) {
    // Runs only for a new object, before other processes can open it, so an existing event keeps
    // the kind and state it was made with.
    const auto initialise = [manualReset, initiallySet](void* payload) {
        auto& state = *static_cast<TState*>(payload);
        state.ManualReset = manualReset ? 1 : 0;
        state.Signalled.store(initiallySet ? 1 : 0);
        return true;
    };
    auto object = TKernelObject::Open(
        {name, EObjectKind::Event, sizeof(TState), true, true, access}, error, existed, initialise);
    if (!object) {
        return std::nullopt;
    }
    return TNamedEvent(std::move(*object));
}

std::optional<TNamedEvent> TNamedEvent::Open(std::string_view name, int& error) {
    bool existed = false;
    auto object = TKernelObject::Open(
        {name, EObjectKind::Event, sizeof(TState), false, true, EObjectAccess::CurrentUser}, error,
        existed);
    if (!object) {
        return std::nullopt;
    }
    return TNamedEvent(std::move(*object));
}

TNamedEvent::TState& TNamedEvent::State() const {
    return *static_cast<TState*>(Object.Payload());
}

void TNamedEvent::Set() {
    State().Signalled.store(1);
    FutexWakeAll(State().Signalled);
}

void TNamedEvent::Reset() {
    State().Signalled.store(0);
}

bool TNamedEvent::Wait(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // A negative time-out never consults the deadline, so its value there does not matter.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    auto& state = State();
    for (;;) {
        if (state.ManualReset != 0) {
            if (state.Signalled.load() != 0) {
                return true;
            }
        } else {
            // Of several waiters woken together only one clears the event.
            std::uint32_t expected = 1;
            if (state.Signalled.compare_exchange_strong(expected, 0)) {
                return true;
            }
        }
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // With a time-out of 0, an unset event gives false after a single check.
            if (left.count() <= 0) {
                return false;
            }
            wait = static_cast<int>(left.count());
        }
        // Sleeps only while the word is still 0; a Set between the check above and this call makes
        // the kernel return at once, so no wake is lost.
        FutexWait(state.Signalled, 0, wait);
    }
}

} // namespace orv
