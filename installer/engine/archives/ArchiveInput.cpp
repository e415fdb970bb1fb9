/*
 * Reads archive bytes at any offset, either from memory or from an open file. Read builds on
 * whichever ReadAt the object provides, and the file input tracks its own position so that
 * sequential reads need no seek.
 */
#include "installer/engine/archives/ArchiveInput.h"

#include <algorithm>
#include <cstring>

namespace orv {

std::string TArchiveInput::Read(std::uint64_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    // Shrinks the string to what ReadAt delivered, so a range running past the end comes back
    // short.
    bytes.resize(ReadAt(offset, bytes.data(), count));
    return bytes;
}

std::size_t TMemoryArchiveInput::ReadAt(std::uint64_t offset, char* buffer, std::size_t count) {
    if (offset >= Bytes.size())
        return 0;
    const std::size_t length = std::min<std::uint64_t>(count, Bytes.size() - offset);
    std::memcpy(buffer, Bytes.data() + offset, length);
    return length;
}

TFileArchiveInput::TFileArchiveInput(std::string_view path)
    : File(path, kAccessRead, kShareRead, TCreation::OpenExisting), FileSize(File.Size()) {}

std::size_t TFileArchiveInput::ReadAt(std::uint64_t offset, char* buffer, std::size_t count) {
    if (offset != Position)
        Position = File.Seek(static_cast<std::int64_t>(offset));
    const std::size_t got = File.Read(buffer, count);
    Position += got;
    return got;
}

} // namespace orv
