#pragma once

#include "installer/engine/patch/PatchBlockList.h"

#include <string>
#include <string_view>
#include <vector>

// A patch whose old file holds no Deflate marks can be written in mode 1 and
// take the new file's long unchanged stretches straight from the old file, as
// sections with a source: the diff data then leaves them out. Deflate spends
// at least one symbol on every 258 bytes, so the zeros of a long unchanged
// stretch cost more in the diff data than a section's entry does.
namespace orv {

struct TCopyLayout {
    std::vector<TPatchBlock> Sections; // stretches copied, each of length 0 in Diff
    std::vector<TPatchBlock> Blocks;   // the blocks, placed in Diff
    std::string Diff;
};

// `target` is the new file and `diff` the same bytes minus, under each of
// `blocks`, the old bytes the block names (both swapped alike). The sources
// of the blocks must be positions in the old file itself.
TCopyLayout CutOutCopies(std::string_view target, std::string_view diff,
                         const std::vector<TPatchBlock>& blocks);

} // namespace orv
