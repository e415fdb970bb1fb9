#pragma once

#include "installer/engine/archives/ArchiveInput.h"
#include "installer/engine/archives/ZipEndRecord.h"

#include <string_view>

// What the central directory says of each member, held against the member's
// own local header and, for a member written to a pipe (flag bit 3), the data
// descriptor after its data. Writers that stream, as Info-ZIP does to a pipe,
// leave zeros (or the sizes they already knew) in the local header, so a value
// there must be zero or the directory's; the descriptor must give the
// directory's CRC-32 and sizes exactly.
namespace orv {

// Raises the damaged-archive error naming `archiveName` when a local header or
// descriptor contradicts the directory, lies outside the member area, or two
// members (header, data and descriptor) share a byte.
void CheckZipMemberExtents(TArchiveInput& input, const TZipEndRecord& end,
                           std::string_view archiveName);

} // namespace orv
