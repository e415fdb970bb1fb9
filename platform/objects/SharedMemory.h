#pragma once

#include "platform/objects/KernelObject.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// A named, page-file-backed Windows file mapping with its view.
namespace orv {

class TSharedMemory {
public:
    // Open-or-create with `size` bytes; an existing mapping keeps its size.
    static std::optional<TSharedMemory> Create(std::string_view name, std::size_t size,
                                               EObjectAccess access, int& error, bool& existed);
    static std::optional<TSharedMemory> Open(std::string_view name, bool writable, int& error);

    std::byte* Data() const { return static_cast<std::byte*>(Object.Payload()); }
    std::size_t Size() const { return Object.PayloadSize(); }
    bool Created() const { return WasCreated; }

private:
    TSharedMemory(TKernelObject object, bool created)
        : Object(std::move(object)), WasCreated(created) {}

    TKernelObject Object;
    bool WasCreated;
};

} // namespace orv
