/*
 * Encodes and decodes the patches' compact unsigned integers, where small values take a single
 * byte.
 */
#include "installer/engine/patch/CompactInteger.h"

namespace orv {

namespace {

constexpr std::uint8_t kLargestInline = 251;

} // namespace

std::uint32_t ReadCompactInteger(TStreamReader& reader) {
    const std::uint8_t first = reader.ReadByte();
    if (first <= kLargestInline)
        return first;
    // 252 means one following byte, and 255 means four.
    const int count = first - kLargestInline;
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= static_cast<std::uint32_t>(reader.ReadByte()) << (8 * i);
    return value;
}

void WriteCompactInteger(TStreamWriter& writer, std::uint32_t value) {
    if (value <= kLargestInline) {
        writer.WriteByte(static_cast<std::uint8_t>(value));
        return;
    }
    int count = 1;
    // Writes as many bytes as the value needs. For example, 300 (0x12C) becomes 253, 0x2C, 0x01,
    // and 252 becomes 252, 0xFC.
    while (count < 4 && (value >> (8 * count)) != 0)
        ++count;
    writer.WriteByte(static_cast<std::uint8_t>(kLargestInline + count));
    for (int i = 0; i < count; ++i)
        writer.WriteByte(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace orv
