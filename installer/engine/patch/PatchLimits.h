#pragma once

#include "installer/engine/patch/PatchHeader.h"

#include <cstddef>
#include <string_view>

// How much data a patch can need, from the sizes its header declares: a body
// (or a whole patch) larger than that is damaged or built to exhaust memory,
// and is refused before it is inflated or read.
namespace orv {

// A patch header with both names fits in this many bytes.
constexpr std::size_t kPatchHeaderLimit = std::size_t{1} << 16;

// The most bytes the body of a patch with `header` can inflate to: its block
// lists and the diff data, which is the new file (mode 0) or the new file's
// streams expanded beside the old file's kept ones (modes 1 and 2). Never more
// than `limit`.
std::size_t PatchBodyLimit(const TPatchHeader& header, std::size_t limit);

// The most bytes a whole patch can take whose first bytes (at most
// kPatchHeaderLimit, all of it when shorter) are `head`: its header and the
// body as stored. 0 for an empty patch. Raises the header's messages as
// ReadPatchHeader does.
std::size_t PatchSizeLimit(std::string_view head, std::size_t limit);

} // namespace orv
