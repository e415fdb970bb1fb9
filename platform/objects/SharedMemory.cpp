/*
 * Opens or creates a kernel object of the file-mapping kind and exposes its payload as the mapped
 * bytes. Created tells whether this call made the mapping; Open passes size 0, so the size comes
 * from the existing mapping.
 */
#include "platform/objects/SharedMemory.h"

namespace orv {

std::optional<TSharedMemory> TSharedMemory::Create(std::string_view name, std::size_t size,
                                                   EObjectAccess access, int& error,
                                                   bool& existed) {
    // Unlike events and mutexes, an existing mapping of any size is accepted here and keeps its
    // own size.
    auto object = TKernelObject::Open({name, EObjectKind::FileMapping, size, true, true, access},
                                      error, existed);
    if (!object) {
        return std::nullopt;
    }
    return TSharedMemory(std::move(*object), !existed);
}

std::optional<TSharedMemory> TSharedMemory::Open(std::string_view name, bool writable, int& error) {
    bool existed = false;
    auto object = TKernelObject::Open(
        {name, EObjectKind::FileMapping, 0, false, writable, EObjectAccess::CurrentUser}, error,
        existed);
    if (!object) {
        return std::nullopt;
    }
    return TSharedMemory(std::move(*object), false);
}

} // namespace orv
