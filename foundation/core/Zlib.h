#pragma once

#include "foundation/core/Errors.h"

#include <cstddef>
#include <string>
#include <string_view>

// zlib streams (header, Deflate data, Adler-32 trailer) and raw Deflate data of
// the maker's formats.
namespace orv {

// Damaged compressed data.
class EDecompressionError : public EOrvError {
public:
    explicit EDecompressionError(const std::string& reason)
        : EOrvError("Decompression error: " + reason) {}
};

// The first `size` bytes that the stream inflates to, as the formats announce
// them before the stream. Damaged data raises EDecompressionError; a stream
// that ends before `size` bytes raises EReadError. Memory grows only with what
// the stream really yields, never with the announced size alone.
std::string ZlibInflate(std::string_view compressed, std::size_t size);

// `level` as zlib counts it: 1 fastest to 9 smallest; -1 zlib's default (6).
std::string ZlibDeflate(std::string_view data, int level = -1);

// A raw Deflate stream (no header or trailer, as in ZIP members), inflated to
// its end. Damaged or cut data raises EDecompressionError.
std::string RawInflate(std::string_view compressed);

// A raw Deflate stream at the start of `compressed` that may be followed by
// other data: the bytes it inflates to and how many bytes of input it took.
// A stream yielding more than `limit` bytes, damaged or cut, raises
// EDecompressionError.
struct TInflatedPrefix {
    std::string Data;
    std::size_t Consumed = 0;
};
TInflatedPrefix RawInflatePrefix(std::string_view compressed, std::size_t limit);

// The first `size` bytes of a raw Deflate stream; a stream that ends before
// raises EReadError, as ZlibInflate.
std::string RawInflate(std::string_view compressed, std::size_t size);

// Raw Deflate data (window of 32 KiB, zlib's default memory level).
std::string RawDeflate(std::string_view data, int level);

} // namespace orv
