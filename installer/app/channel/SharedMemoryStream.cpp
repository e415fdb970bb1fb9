/*
 * Keeps the position inside the view and cuts each write at the view's end.
 */
#include "installer/app/channel/SharedMemoryStream.h"

#include <algorithm>
#include <cstring>

namespace orv {

void TSharedMemoryStream::Seek(std::size_t position) {
    Pos = std::min(position, Memory.Size());
}

std::size_t TSharedMemoryStream::Write(std::string_view bytes) {
    // Seek keeps Pos at most Size, so the subtraction cannot wrap; at the end count is 0.
    const std::size_t count = std::min(bytes.size(), Memory.Size() - Pos);
    std::memcpy(Memory.Data() + Pos, bytes.data(), count);
    Pos += count;
    return count;
}

} // namespace orv
