#pragma once

#include "foundation/core/StreamHelper.h"

#include <cstdint>
#include <optional>
#include <vector>

// The block lists of a patch body. A block takes `Length` bytes of the diff
// data from `Destination` on and, when it has a source, adds the expanded old
// file's bytes from `Source` to them. In a section list a block stands for one
// compressed stream of the new file; `OldLength` is then the length of the
// old file's stream that a section with a source copies unchanged.
namespace orv {

struct TPatchBlock {
    std::optional<std::uint32_t> Source;
    std::uint64_t Destination = 0;
    std::uint32_t Length = 0;
    std::uint32_t OldLength = 0;

    bool operator==(const TPatchBlock&) const = default;
};

// A width byte (1 to 4), an int32 count, then the blocks: source (all bytes
// FF: none), gap and length as compact integers, and for sections the old
// length. Destinations follow from the gaps. A width or count that the
// remaining bytes cannot hold raises EPatchDamaged; a cut list EReadError.
std::vector<TPatchBlock> ReadPatchBlockList(TStreamReader& reader, bool sections);

// Blocks in the order of their destinations, none overlapping the one before;
// the width is the smallest that holds every source.
void WritePatchBlockList(TStreamWriter& writer, const std::vector<TPatchBlock>& blocks,
                         bool sections);

} // namespace orv
