#pragma once

#include "foundation/core/StreamHelper.h"

#include <cstdint>
#include <string>

// The header of a binary patch ("RDF").
namespace orv {

constexpr std::uint32_t kPatchSignature = 0x1A484652;       // "RFH" 1A
constexpr std::uint32_t kPatchHeaderSignature = 0x1A484452; // "RDH" 1A
constexpr std::uint16_t kPatchVersionFirst = 256;
constexpr std::uint16_t kPatchVersionLast = 258;
// From this version on, mode 2 packs new sections with LZMA.
constexpr std::uint16_t kPatchVersionLzma = 258;

enum TPatchMode : std::uint8_t {
    kPatchPlain = 0,        // the old file as it is
    kPatchDeflateMarks = 1, // Deflate streams behind a "DS" marker
    kPatchBookStream = 2,   // the block container of BookStreamHelper
    kPatchToolData = 3,     // the enciphered tool data file
};

struct TPatchHeader {
    std::uint16_t Version = 257;
    std::string OldName; // code page 1251, not used
    std::string NewName;
    std::int32_t OldLength = 0;
    std::uint32_t OldCrc = 0;
    std::int32_t NewLength = 0;
    std::uint32_t NewCrc = 0;
    double NewDate = 0; // local time; 0: not set
    bool Compressed = false;
    std::uint8_t Mode = kPatchPlain;
    std::uint8_t Swap = 0; // 0: none
};

// Raises message 112 for a wrong signature, 113 for a version outside 256 to
// 258, 114 for a type other than "RDF", and EPatchDamaged for a header cut short.
TPatchHeader ReadPatchHeader(TStreamReader& reader);
void WritePatchHeader(TStreamWriter& writer, const TPatchHeader& header);

} // namespace orv
