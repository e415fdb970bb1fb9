#pragma once

#include <cstdint>
#include <string_view>

namespace orv {

// The 64-bit FNV-1a hash of the bytes: short, stable names derived from longer
// texts (the machine's objects, registered messages, menu entry files).
constexpr std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const char ch : bytes)
        hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    return hash;
}

} // namespace orv
