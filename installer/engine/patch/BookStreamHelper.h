#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The block container of the maker's document files: int32 version, int32
// signature, for the "CBKF" signature from version 2 on an int32 flags word
// (bit 0: LZMA blocks, else zlib blocks), then compressed blocks, then 4
// closing bytes.
namespace orv {

constexpr std::uint32_t kBookSignature = 0x464B4243; // "CBKF"

struct TBookHeader {
    std::size_t Size = 8; // bytes before the first block
    bool Lzma = false;
};

// A file too short for its header and closing bytes raises EReadError.
TBookHeader ReadBookHeader(std::string_view file);

struct TBookBlock {
    std::string Data;          // the block's bytes, expanded
    std::size_t RawLength = 0; // the bytes the block takes in the container
};

// The block at the start of `blocks`: an LZMA block (int32 size, raw LZMA
// data) or a zlib block (int32 stored length, then int32 size and a zlib
// stream in that many bytes). A block larger than `limit` expanded, damaged
// or cut raises EDecompressionError or EReadError.
TBookBlock ReadBookBlock(std::string_view blocks, bool lzma, std::size_t limit);

// A block holding `data`, the zlib stream at level 9.
std::string BookBlock(std::string_view data, bool lzma);

} // namespace orv
