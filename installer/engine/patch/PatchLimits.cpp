#include "installer/engine/patch/PatchLimits.h"

#include <algorithm>
#include <cstdint>

namespace orv {

namespace {

// The most a byte of compressed data expands to: Deflate (mode 1 and zlib
// blocks) codes at best 258 bytes in two bits; LZMA (blocks of mode 2) a match
// of 273 bytes in 14 decisions of at least 0.022 bits each.
constexpr std::uint64_t kDeflateExpansion = 1032;
constexpr std::uint64_t kLzmaExpansion = 8192;
// The most bytes one block (source, gap and length) and one section (and its
// old length) take in the lists, and the lists' own widths and counts.
constexpr std::uint64_t kBlockBytes = 14;
constexpr std::uint64_t kSectionBytes = 19;
constexpr std::uint64_t kListBytes = 64;
// The length field of a compressed body.
constexpr std::uint64_t kBodySizeField = 4;

std::uint64_t Declared(std::int32_t length) {
    return static_cast<std::uint64_t>(std::max(length, 0));
}

} // namespace

std::size_t PatchBodyLimit(const TPatchHeader& header, std::size_t limit) {
    const std::uint64_t newLength = Declared(header.NewLength);
    std::uint64_t need = 0;
    if (header.Mode == kPatchPlain) {
        // The diff data is the new file; every block covers a byte of it at least.
        need = kListBytes + newLength * (1 + kBlockBytes);
    } else {
        const std::uint64_t expansion =
            header.Mode == kPatchDeflateMarks ? kDeflateExpansion : kLzmaExpansion;
        const std::uint64_t diff = expansion * (newLength + Declared(header.OldLength));
        // Each section stands for a stream of at least a byte of the new file.
        need = kListBytes + newLength * kSectionBytes + diff * (1 + kBlockBytes);
    }
    return static_cast<std::size_t>(std::min<std::uint64_t>(need, limit));
}

std::size_t PatchSizeLimit(std::string_view head, std::size_t limit) {
    if (head.empty())
        return 0;
    TStreamReader reader(head);
    const TPatchHeader header = ReadPatchHeader(reader);
    const std::uint64_t body = PatchBodyLimit(header, limit);
    // Deflate stores what it cannot shrink with a few bytes per block.
    const std::uint64_t stored = header.Compressed ? kBodySizeField + body + body / 8 + 64 : body;
    return static_cast<std::size_t>(std::min<std::uint64_t>(reader.Position() + stored, limit));
}

} // namespace orv
