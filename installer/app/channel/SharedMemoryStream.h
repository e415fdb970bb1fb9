#pragma once

#include "installer/app/channel/SharedMem.h"

#include <cstddef>
#include <string_view>

// A stream of fixed size over the view of one mapping: writing past the end
// is cut off at the end, and the size never changes.
namespace orv {

class TSharedMemoryStream {
public:
    explicit TSharedMemoryStream(TSharedMem memory) : Memory(std::move(memory)) {}

    // The whole view, for a reader that checks every length against it.
    std::string_view Bytes() const {
        return {reinterpret_cast<const char*>(Memory.Data()), Memory.Size()};
    }
    std::size_t Size() const { return Memory.Size(); }
    std::size_t Position() const { return Pos; }
    // A position past the end stays at the end.
    void Seek(std::size_t position);
    // Returns how many bytes fitted.
    std::size_t Write(std::string_view bytes);
    bool Created() const { return Memory.Created(); }

private:
    TSharedMem Memory;
    std::size_t Pos = 0;
};

} // namespace orv
