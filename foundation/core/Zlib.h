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

std::string ZlibDeflate(std::string_view data);

// A raw Deflate stream (no header or trailer, as in ZIP members), inflated to
// its end. Damaged or cut data raises EDecompressionError.
std::string RawInflate(std::string_view compressed);

} // namespace orv
