#include "FuzzCheck.h"
#include "foundation/core/Errors.h"
#include "installer/engine/archives/ArchiveChecksum.h"
#include "installer/engine/archives/ZipEndRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The end of an archive from a distribution, a backup or an update: the end
// record, the ZIP64 locator and record, the checksum comment and the
// self-extracting program's data start.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    orv::TMemoryArchiveInput input(bytes);
    const std::uint64_t start = orv::ChecksumDataStart(bytes);
    orv::fuzz::Require(start <= orv::kChecksumHeadSize + 24 + 0xFFFF, "data start in reach");
    try {
        const orv::TZipEndRecord end = orv::ReadZipEndRecord(input, "fuzz.zip");
        orv::fuzz::Require(end.RecordOffset + 22 + end.Comment.size() <= size,
                           "the comment ends inside the file");
        orv::fuzz::Require(end.CentralDirOffset <= end.RecordOffset &&
                               end.CentralDirSize <= end.RecordOffset - end.CentralDirOffset,
                           "the central directory lies before the end record");
        orv::VerifyArchiveChecksum(input, end);
    } catch (const orv::EOrvError&) {
    }
    return 0;
}
