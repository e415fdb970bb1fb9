#pragma once

#include "foundation/text/DateTools.h"

#include <cstddef>
#include <string>
#include <string_view>

// Applying a binary patch ("RDF") to an installed file.
namespace orv {

// Expanded data (the patch body, the old file expanded) is refused beyond this.
constexpr std::size_t kPatchDataLimit = std::size_t{1} << 30;

struct TPatchedFile {
    bool UpToDate = false; // the old file already is the new version
    std::string Data;      // the new file, when not up to date
    TDateTime Date = 0;    // its modification time; 0: leave it
};

// The new file that `patch` makes of `oldFile`. `oldPath` and `newPath` only
// name the files in messages. Raises the patch's messages: 112, 113, 114 for
// the header, 73 and 72 for an old file that is neither the old nor the new
// version, 74 and 300 for a result of the wrong length or CRC, 114 for the
// tool data mode, which is not supported, EPatchDamaged for a body that
// contradicts itself, EPackedFileDamaged for an old file whose streams do not
// expand. Nothing is written.
TPatchedFile PatchFileData(std::string_view oldFile, std::string_view patch,
                           std::string_view oldPath, std::string_view newPath,
                           std::size_t limit = kPatchDataLimit);

// Applies `patch` to the file `oldPath` and writes the result to `newPath`
// (its folder created, written beside and renamed over it, its time set):
// 0. When the old file already is the new version nothing is written: 1. An
// empty patch copies the old file when the names differ: 0. Failures raise as
// PatchFileData does, or the file system's error.
int ApplyPatch(std::string_view oldPath, std::string_view newPath, std::string_view patch);

} // namespace orv
