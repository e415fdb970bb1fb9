#pragma once

#include "installer/app/channel/HandledObject.h"
#include "platform/objects/SharedMemory.h"

#include <cstddef>
#include <string_view>

// A named page-file-backed mapping with its view, always mapped for writing
// over the full size. One that cannot be opened or created raises
// "Error creating shared memory NAME (CODE)".
namespace orv {

class TSharedMem : public THandledObject<TSharedMemory> {
public:
    static TSharedMem Open(std::string_view name);
    // Open to every user of the machine.
    static TSharedMem Create(std::string_view name, std::size_t size);

    std::byte* Data() const { return Handle.Data(); }
    std::size_t Size() const { return Handle.Size(); }
    // Whether this call made the mapping (it did not exist before).
    bool Created() const { return Handle.Created(); }

private:
    using THandledObject::THandledObject;
};

// True when the mapping can be opened for reading; it is closed again at once.
bool SharedMemExists(std::string_view name);

} // namespace orv
