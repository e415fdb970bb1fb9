#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The ZIP CRC-32 (reflected polynomial 0xEDB88320). The maker's formats use it
// both in the usual form and without the final complement, so callers choose
// the start value and whether the result is complemented.
namespace orv {

constexpr std::uint32_t kCrc32Start = 0xFFFFFFFFu;

// Runs the table-driven register from `start` over `data`; the result is
// complemented when `complement` is set. Chaining: pass an uncomplemented
// result as the next start.
std::uint32_t Crc32(std::string_view data, std::uint32_t start = kCrc32Start,
                    bool complement = true);

// The usual CRC-32 of a file's bytes (a Windows path), read in blocks; a file
// that cannot be opened (it does not exist, or is not ours to read) has the
// CRC 0. A read that fails half-way raises EOrvError naming the file.
std::uint32_t FileCrc32(std::string_view fileName);

// Eight upper-case hexadecimal digits.
std::string Crc32Text(std::uint32_t crc);

} // namespace orv
