#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Raw LZMA streams (the LZMA SDK's data without its 13-byte header and
// without an end marker) with lc 3, lp 0, pb 2 and a dictionary of 4 MiB.
namespace orv {

struct TLzmaDecoded {
    std::string Data;
    std::size_t Consumed = 0; // bytes of input the stream took
};

// Decodes until `size` bytes are out; the stream may be followed by other
// data. Damaged or cut data raises EDecompressionError. Memory grows with
// what the stream yields, not with the size alone.
TLzmaDecoded LzmaDecode(std::string_view compressed, std::size_t size);

// The encoder of the SDK's defaults: normal mode, binary-tree match finder
// BT4, 32 fast bytes.
std::string LzmaEncode(std::string_view data);

} // namespace orv
