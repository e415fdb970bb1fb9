#pragma once

#include "installer/engine/patch/PatchBlockList.h"

#include <string_view>
#include <vector>

// Finds the blocks of a new file that the old file holds, moved or changed a
// little, for a patch that adds the old bytes to the diff data.
namespace orv {

// Blocks with sources, in the order of their destinations and not
// overlapping. A block may span bytes that differ as long as most of its
// bytes match: those differences stay in the diff data as small islands
// among zeros, cheaper than a new block. Both files must be shorter than
// 4 GiB - 1. Time grows linearly with the sizes.
std::vector<TPatchBlock> FindPatchBlocks(std::string_view oldData, std::string_view newData);

} // namespace orv
