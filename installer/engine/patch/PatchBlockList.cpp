/*
 * Reads and writes the block lists of a patch body. Each source is stored little-endian in the
 * list's width, and the all-FF value of that width marks a block without a source. Destinations
 * are stored as gaps from the end of the block before, so the reader and the writer each keep a
 * running end and must advance it the same way, block by block.
 */
#include "installer/engine/patch/PatchBlockList.h"

#include "installer/engine/patch/CompactInteger.h"
#include "installer/engine/patch/PatchErrors.h"

#include <algorithm>
#include <stdexcept>

namespace orv {

namespace {

// All bytes FF of the width: the block has no source.
std::uint64_t NoSource(int width) {
    // Width 1 gives FF and width 4 gives FFFFFFFF; width never exceeds 4, so the shift stays below
    // 64.
    return (std::uint64_t{1} << (8 * width)) - 1;
}

int SourceWidth(const std::vector<TPatchBlock>& blocks) {
    std::uint64_t largest = 0;
    for (const TPatchBlock& block : blocks)
        if (block.Source)
            largest = std::max<std::uint64_t>(largest, *block.Source);
    // The width grows while the largest source would collide with or pass the no-source value: a
    // largest source of 300 is at least FF, so the width becomes 2, where 300 is below FFFF.
    int width = 1;
    while (width < 4 && largest >= NoSource(width))
        ++width;
    // At width 4 the loop stops even on a collision, and a uint32 source equal to FFFFFFFF would
    // read back as no source.
    if (largest >= NoSource(4))
        throw std::invalid_argument("a block source of FFFFFFFF cannot be written");
    return width;
}

} // namespace

std::vector<TPatchBlock> ReadPatchBlockList(TStreamReader& reader, bool sections) {
    const int width = reader.ReadByte();
    if (width < 1 || width > 4)
        throw EPatchDamaged();
    const std::int32_t count = reader.ReadInt32();
    // Each block takes at least its source and one byte per compact integer.
    const std::size_t smallest = static_cast<std::size_t>(width) + (sections ? 3 : 2);
    // Each block needs at least `smallest` bytes, so a count the remaining bytes cannot hold is
    // rejected before `reserve`, and a damaged count cannot request a huge allocation.
    if (count < 0 || static_cast<std::size_t>(count) > reader.Remaining() / smallest)
        throw EPatchDamaged();
    std::vector<TPatchBlock> blocks;
    blocks.reserve(static_cast<std::size_t>(count));
    std::uint64_t end = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint64_t source = 0;
        for (int b = 0; b < width; ++b)
            source |= static_cast<std::uint64_t>(reader.ReadByte()) << (8 * b);
        TPatchBlock block;
        // A source equal to the all-FF value is left empty: the block has no source.
        if (source != NoSource(width))
            block.Source = static_cast<std::uint32_t>(source);
        block.Destination = end + ReadCompactInteger(reader);
        block.Length = ReadCompactInteger(reader);
        if (sections)
            block.OldLength = ReadCompactInteger(reader);
        // The next gap counts from the end of this block, not from its destination.
        end = block.Destination + block.Length;
        blocks.push_back(block);
    }
    return blocks;
}

void WritePatchBlockList(TStreamWriter& writer, const std::vector<TPatchBlock>& blocks,
                         bool sections) {
    const int width = SourceWidth(blocks);
    writer.WriteByte(static_cast<std::uint8_t>(width));
    writer.WriteInt32(static_cast<std::int32_t>(blocks.size()));
    std::uint64_t end = 0;
    for (const TPatchBlock& block : blocks) {
        const std::uint64_t source = block.Source ? *block.Source : NoSource(width);
        for (int b = 0; b < width; ++b)
            writer.WriteByte(static_cast<std::uint8_t>(source >> (8 * b)));
        // The gap must be non-negative and fit a compact integer: a block ending at 100 followed
        // by one at 90 throws.
        if (block.Destination < end || block.Destination - end > UINT32_MAX)
            throw std::invalid_argument("patch blocks out of order");
        WriteCompactInteger(writer, static_cast<std::uint32_t>(block.Destination - end));
        WriteCompactInteger(writer, block.Length);
        if (sections)
            WriteCompactInteger(writer, block.OldLength);
        end = block.Destination + block.Length;
    }
}

} // namespace orv
