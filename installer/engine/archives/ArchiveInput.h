#pragma once

#include "platform/files/WinFile.h"

#include <cstdint>
#include <string>
#include <string_view>

// The bytes of an archive, read at any offset: an open file, or bytes in
// memory (archives inside other data, tests, fuzzing).
namespace orv {

class TArchiveInput {
public:
    virtual ~TArchiveInput() = default;
    virtual std::uint64_t Size() const = 0;
    // Up to `count` bytes from `offset`; fewer only at the end.
    virtual std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t count) = 0;

    // Exactly the range, which the caller has checked against Size().
    std::string Read(std::uint64_t offset, std::size_t count);
};

class TMemoryArchiveInput : public TArchiveInput {
public:
    explicit TMemoryArchiveInput(std::string bytes) : Bytes(std::move(bytes)) {}
    std::uint64_t Size() const override { return Bytes.size(); }
    std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t count) override;

private:
    std::string Bytes;
};

// Opened for reading; others may read it too but not change it while it is open.
class TFileArchiveInput : public TArchiveInput {
public:
    explicit TFileArchiveInput(std::string_view path);
    std::uint64_t Size() const override { return FileSize; }
    std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t count) override;

private:
    TWinFile File;
    std::uint64_t FileSize;
    std::uint64_t Position = 0;
};

} // namespace orv
