#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Integers in the little-endian byte order of the Windows formats.
namespace orv {

// The unsigned number the bytes hold (at most eight); the caller has checked
// that they are there.
constexpr std::uint64_t LittleEndianNumber(std::string_view bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// Appends the low `size` bytes of `value`, lowest first.
inline void AppendLittleEndian(std::string& out, std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace orv
