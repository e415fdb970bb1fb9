/*
 * SwapPatchBytes rewrites the string in place with std::transform; both MakePatch and
 * PatchFileData apply it around the diff.
 */
#include "installer/engine/patch/PatchSwap.h"

#include <algorithm>

namespace orv {

void SwapPatchBytes(std::string& bytes, std::uint8_t swap) {
    if (swap == 0)
        return;
    const char value = static_cast<char>(swap);
    std::transform(bytes.begin(), bytes.end(), bytes.begin(), [value](char c) {
        return c == value ? '\0' : c == '\0' ? value : c;
    });
}

} // namespace orv
