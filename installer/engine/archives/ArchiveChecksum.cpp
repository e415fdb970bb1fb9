/*
 * Stores and checks a CRC-32 of a zip archive in the archive's comment. ChecksumComment writes the
 * prefix followed by the CRC as text, and CommentChecksum parses it back. VerifyArchiveChecksum
 * computes the CRC from the data start up to the central directory offset and compares it with the
 * stored value. For a PE executable the data starts at its section table, found from the headers
 * by ChecksumDataStart; otherwise it starts at 0. An archive whose comment holds no valid checksum
 * is not checked.
 */
#include "installer/engine/archives/ArchiveChecksum.h"

#include "foundation/core/Crc_32.h"
#include "foundation/core/Errors.h"
#include "foundation/core/StreamHelper.h"
#include "platform/text/HexDigit.h"

#include <algorithm>
#include <vector>

namespace orv {

namespace {

constexpr std::size_t kDigits = 8;
constexpr std::size_t kPeHeaderOffsetField = 60;
constexpr std::size_t kReadBlock = 1 << 20;

} // namespace

std::string ChecksumComment(std::uint32_t crc) {
    return std::string(kChecksumPrefix) + Crc32Text(crc);
}

std::optional<std::uint32_t> CommentChecksum(std::string_view comment) {
    // The comment needs the prefix plus 8 hex digits. Any text after them is ignored.
    if (comment.size() < kChecksumPrefix.size() + kDigits || !comment.starts_with(kChecksumPrefix))
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char ch : comment.substr(kChecksumPrefix.size(), kDigits)) {
        const auto digit = HexDigit(ch);
        if (!digit)
            return std::nullopt;
        // The digits are read most significant first. For example, "0000001A" gives 26.
        value = (value << 4) | *digit;
    }
    // An all-ones value is treated as no checksum.
    if (value == 0xFFFFFFFFu)
        return std::nullopt;
    return value;
}

std::uint64_t ChecksumDataStart(std::string_view head) {
    head = head.substr(0, kChecksumHeadSize);
    if (!head.starts_with("MZ") || head.size() < kPeHeaderOffsetField + 4)
        return 0;
    TStreamReader reader(head);
    reader.Seek(kPeHeaderOffsetField);
    // Offset 60 holds the PE header position, stored as a 32-bit value.
    const std::uint64_t pe = reader.ReadUInt32();
    // The signature and the file header up to its optional-header size field.
    if (pe > head.size() || head.size() - pe < 22 ||
        head.substr(pe, 4) != std::string_view("PE\0\0", 4))
        return 0;
    // The optional header's size is the word at pe + 20, inside the 20-byte file header that
    // follows the 4-byte signature. The result is the end of the optional header. For example, pe
    // 128 with a size of 224 gives 376.
    reader.Seek(pe + 20);
    return pe + 24 + reader.ReadWord();
}

std::uint32_t InputCrc32(TArchiveInput& input, std::uint64_t start, std::uint64_t end) {
    std::vector<char> block(static_cast<std::size_t>(
        std::min<std::uint64_t>(kReadBlock, end > start ? end - start : 0)));
    std::uint32_t crc = kCrc32Start;
    while (start < end) {
        const std::size_t want = std::min<std::uint64_t>(block.size(), end - start);
        const std::size_t got = input.ReadAt(start, block.data(), want);
        // A read that returns no bytes ends the loop early, so a short input is summed only as far
        // as it could be read.
        if (got == 0)
            break;
        crc = Crc32(std::string_view(block.data(), got), crc, false);
        start += got;
    }
    return ~crc;
}

void VerifyArchiveChecksum(TArchiveInput& input, const TZipEndRecord& end) {
    const auto expected = CommentChecksum(end.Comment);
    if (!expected)
        return;
    const std::uint64_t start = ChecksumDataStart(input.Read(0, kChecksumHeadSize));
    // A data start beyond the central directory counts as a mismatch and throws the same error.
    if (start > end.CentralDirOffset || InputCrc32(input, start, end.CentralDirOffset) != *expected)
        throw EOrvError("Неверная контрольная сумма файла");
}

} // namespace orv
