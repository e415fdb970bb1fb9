#pragma once

#include "installer/engine/patch/PatchBlockList.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Files whose content lies mostly in compressed streams are diffed expanded:
// mode 1 (raw Deflate streams behind a "DS" 08 00 marker) and mode 2 (the
// container of BookStreamHelper). A section of the patch with a source marks
// a stream of the old file that the new file holds unchanged: it is not
// expanded but stands as filler, and the new file takes its bytes as they are.
namespace orv {

// One stream of a file and where its expansion (or filler) stands.
struct TPackedStream {
    std::size_t RawPosition = 0;
    std::size_t RawLength = 0;
    std::size_t ExpandedPosition = 0;
    std::size_t ExpandedLength = 0;
};

struct TExpandedFile {
    std::string Data;
    std::vector<TPackedStream> Streams;
};

// The position of the first mode 1 marker that reading two bytes at a time
// from `pos` meets; the file's length when there is none.
std::size_t NextDeflateMark(std::string_view file, std::size_t pos);

// Expands `file` by `mode` (1 or 2). A stream whose position is a section's
// source becomes the section's length of `filler` bytes and the section's old
// length of input is skipped. Expansion beyond `limit` bytes, damaged streams
// or a damaged container raise EDecompressionError or EReadError; a section
// reaching beyond the file raises EPatchDamaged.
TExpandedFile ExpandPackedFile(std::string_view file, int mode,
                               const std::vector<TPatchBlock>& sections, std::uint8_t filler,
                               std::size_t limit);

// The new file from the expanded new content `expanded` (the patched diff
// data), the old file and the sections: sections without source are
// compressed again (mode 1: raw Deflate at level 9; mode 2: a container block,
// LZMA for `lzma`, else zlib), sections with source copy the old file's
// stream. Nothing when the result grows beyond `limit` bytes; a section
// beyond the data raises EPatchDamaged.
std::optional<std::string> BuildPackedFile(std::string_view expanded, std::string_view oldFile,
                                           int mode, const std::vector<TPatchBlock>& sections,
                                           bool lzma, std::size_t limit);

// The stream of mode 1 or 2 that holds `data` packed.
std::string PackStream(std::string_view data, int mode, bool lzma);

} // namespace orv
