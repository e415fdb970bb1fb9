#pragma once

#include <utility>

// The common base of the channel's objects: it owns one platform handle, which
// closes with it.
namespace orv {

template <class THandle> class THandledObject {
protected:
    explicit THandledObject(THandle handle) : Handle(std::move(handle)) {}

    THandle Handle;
};

} // namespace orv
