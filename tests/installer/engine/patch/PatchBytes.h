#pragma once

#include "foundation/core/Crc_32.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Patch bytes put together by hand from the format's rules, for tests that
// must not trust our own writer.
namespace orv::test {

inline std::string Le(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i));
    return out;
}
inline std::string Le16(std::uint16_t value) {
    return Le(value, 2);
}
inline std::string Le32(std::uint32_t value) {
    return Le(value, 4);
}
inline std::string F64(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return Le(bits, 8);
}

struct THeaderFields {
    std::uint16_t Version = 257;
    std::string Type = "RDF";
    std::uint32_t Signature = 0x1A484652;
    std::uint32_t HeaderSignature = 0x1A484452;
    std::uint32_t OldLength = 0;
    std::uint32_t OldCrc = 0;
    std::uint32_t NewLength = 0;
    std::uint32_t NewCrc = 0;
    double NewDate = 0;
    std::uint8_t Compressed = 0;
    std::uint8_t Mode = 0;
    std::uint8_t Swap = 0;
};

// The fields for a patch from `oldFile` to `newFile`.
inline THeaderFields FieldsFor(std::string_view oldFile, std::string_view newFile) {
    THeaderFields fields;
    fields.OldLength = static_cast<std::uint32_t>(oldFile.size());
    fields.OldCrc = Crc32(oldFile);
    fields.NewLength = static_cast<std::uint32_t>(newFile.size());
    fields.NewCrc = Crc32(newFile);
    return fields;
}

inline std::string HeaderBytes(const THeaderFields& f) {
    std::string out = Le32(f.Signature) + Le16(f.Version);
    out += f.Type + '\0';
    out += std::string("old.exe\0new.exe\0", 16);
    out += Le32(0) + Le32(f.HeaderSignature) + Le16(0) + Le16(0);
    out += Le32(f.OldLength) + Le32(f.OldCrc) + Le32(f.NewLength) + Le32(f.NewCrc);
    out += F64(f.NewDate);
    out += static_cast<char>(f.Compressed);
    out += static_cast<char>(f.Mode);
    out += static_cast<char>(f.Swap);
    return out;
}

// A byte list entry: source of `width` bytes, then compact integers.
inline std::string Compact(std::uint32_t value) {
    if (value <= 251)
        return std::string(1, static_cast<char>(value));
    int count = value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFF ? 3 : 4;
    return static_cast<char>(251 + count) + Le(value, count);
}

// The diff bytes of `target` over `source` (target minus source, byte by byte).
inline std::string Difference(std::string_view target, std::string_view source) {
    std::string out(target);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(static_cast<unsigned char>(target[i]) -
                                   static_cast<unsigned char>(source[i]));
    return out;
}

} // namespace orv::test
