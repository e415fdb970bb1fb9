#pragma once

#include "foundation/text/DateTools.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Makes binary patches ("RDF") that ApplyPatch turns the old file into the
// new one with. Not a program of the maker: our tools produce update files
// with it.
namespace orv {

struct TPatchOptions {
    // 0 plain, 1 Deflate streams behind markers, 2 block container. None: the
    // maker chooses, the plain bytes in mode 1 with the old file's unchanged
    // stretches copied when the old file has no markers, else mode 0.
    std::optional<std::uint8_t> Mode;
    std::uint8_t Swap = 0; // exchanged with 0 before diffing; 0: none
    bool Compress = false; // the body as raw Deflate
    TDateTime NewDate = 0; // the new file's modification time; 0: none
    std::string OldName;   // names of the two versions, code page 1251
    std::string NewName;
};

// Raises EOrvError with a reason when the files cannot be patched in the mode:
// larger than the format counts, a container that does not expand, or a new
// stream that our compressor does not reproduce byte for byte (modes 1 and 2
// rebuild every changed stream; mode 0 and the maker's choice always work).
std::string MakePatch(std::string_view oldFile, std::string_view newFile,
                      const TPatchOptions& options);

// The swap byte that makes the new file's most frequent byte 0 (0 when that
// already is 0).
std::uint8_t ChooseSwapByte(std::string_view newFile);

} // namespace orv
