/*
 * Computes CRC-32 through zlib's crc32. It undoes zlib's built-in complements so callers work with
 * the bare register and may chain calls. The file version reads 64 KiB blocks and chains the bare
 * value across them, and the text form prints eight upper-case hex digits.
 */
#include "foundation/core/Crc_32.h"

#include "foundation/core/Errors.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinError.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <zlib.h>

namespace orv {

std::uint32_t Crc32(std::string_view data, std::uint32_t start, bool complement) {
    // zlib complements before and after; undoing both gives the bare register.
    std::uint32_t crc = ~start;
    while (!data.empty()) {
        // zlib takes lengths as uInt, so input is fed in pieces of at most 2^30 bytes.
        const auto chunk = static_cast<uInt>(std::min<std::size_t>(data.size(), 1u << 30));
        crc = static_cast<std::uint32_t>(
            crc32(crc, reinterpret_cast<const Bytef*>(data.data()), chunk));
        data.remove_prefix(chunk);
    }
    // zlib returns the complemented register; complementing once more gives the bare value, which
    // is the next start when chaining.
    const std::uint32_t raw = ~crc;
    return complement ? ~raw : raw;
}

std::uint32_t FileCrc32(std::string_view fileName) {
    std::optional<TWinFile> file;
    try {
        file.emplace(fileName, kAccessRead, kShareRead | kShareWrite, TCreation::OpenExisting);
    } catch (const EWinError&) {
        // A file that cannot be opened gives 0. An empty file also gives 0, since ~0xFFFFFFFF is
        // 0.
        return 0;
    }
    std::array<char, 1 << 16> block;
    std::uint32_t crc = kCrc32Start;
    try {
        // Each block is chained with complement off, so crc stays the bare register; the single
        // final complement yields the usual CRC.
        while (const std::size_t got = file->Read(block.data(), block.size()))
            crc = Crc32(std::string_view(block.data(), got), crc, false);
    } catch (const EWinError&) {
        throw EOrvError("Ошибка чтения файла " + std::string(fileName));
    }
    return ~crc;
}

std::string Crc32Text(std::uint32_t crc) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", crc);
    return text;
}

} // namespace orv
