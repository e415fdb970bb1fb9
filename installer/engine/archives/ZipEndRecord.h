#pragma once

#include "installer/engine/archives/ArchiveInput.h"

#include <cstdint>
#include <string>
#include <string_view>

// The end of a ZIP archive: where its central directory lies and the archive
// comment. We read it ourselves because the distribution checksum covers the
// bytes up to the central directory, and the comment carries that checksum.
namespace orv {

struct TZipEndRecord {
    std::uint64_t RecordOffset = 0; // of the end record
    std::uint64_t CentralDirOffset = 0;
    std::uint64_t CentralDirSize = 0;
    std::uint64_t EntryCount = 0;
    std::string Comment; // the bytes as stored
};

// Finds the end record in the last 22 + 65 535 bytes of the archive: the last
// record whose comment ends inside the file. When a ZIP64 locator stands
// before it, the ZIP64 record it points to gives the central directory. Every
// offset and length is checked against the file; raises EOrvError naming
// `archiveName` when the input is not a ZIP archive or its end is damaged.
TZipEndRecord ReadZipEndRecord(TArchiveInput& input, std::string_view archiveName);

// The error for an archive whose structure is damaged.
[[noreturn]] void RaiseDamagedArchive(std::string_view archiveName, std::string_view what);

} // namespace orv
