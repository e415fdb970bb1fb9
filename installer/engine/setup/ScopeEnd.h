#pragma once

#include <functional>
#include <utility>

// Runs an action when the scope ends, however it ends: the engine's
// operations drop their shared state this way.
namespace orv {

class TScopeEnd {
public:
    explicit TScopeEnd(std::function<void()> action) : Action(std::move(action)) {}
    ~TScopeEnd() { Action(); }
    TScopeEnd(const TScopeEnd&) = delete;
    TScopeEnd& operator=(const TScopeEnd&) = delete;

private:
    std::function<void()> Action;
};

} // namespace orv
