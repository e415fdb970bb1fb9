#pragma once

#include "installer/engine/archives/ArchiveInput.h"
#include "installer/engine/archives/ZipEndRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The checksum of a distribution or backup archive, carried in its comment:
// "CRC32=" and eight hexadecimal digits, the CRC-32 of the archive's bytes up
// to its central directory. Anything after those 14 characters is ignored.
namespace orv {

constexpr std::string_view kChecksumPrefix = "CRC32=";

// The comment a writer sets: "CRC32=" and the CRC in upper-case digits.
std::string ChecksumComment(std::uint32_t crc);

// The checksum a comment asks readers to check; nothing when the comment does
// not carry one (too short, another prefix, digits that are no number, or the
// value FFFFFFFF).
std::optional<std::uint32_t> CommentChecksum(std::string_view comment);

// Where the checked bytes start: 0, or for a self-extracting program (the
// first bytes begin with "MZ" and name a "PE\0\0" header inside the first
// 32 768 bytes) the start of its section table.
std::uint64_t ChecksumDataStart(std::string_view head);
constexpr std::size_t kChecksumHeadSize = 32768;

// The CRC-32 of the input's bytes in [start, end), read in blocks.
std::uint32_t InputCrc32(TArchiveInput& input, std::uint64_t start, std::uint64_t end);

// Checks the comment's checksum against the archive; raises EOrvError
// "Неверная контрольная сумма файла" when they differ.
void VerifyArchiveChecksum(TArchiveInput& input, const TZipEndRecord& end);

} // namespace orv
