/*
 * Wraps zlib for work on whole buffers. Small classes own one z_stream each and release it in
 * their destructors, even when a loop throws. A single Inflate loop with an output limit serves
 * the zlib and raw readers, and a single Deflate loop serves both writers. The window bits pick
 * the form: MAX_WBITS means a zlib header and Adler-32 trailer, and its negative means raw
 * Deflate. Readers with an announced size turn short output into EReadError, and damaged data
 * becomes EDecompressionError.
 */
#include "foundation/core/Zlib.h"

#include <algorithm>
#include <limits>
#include <zlib.h>

namespace orv {

namespace {

constexpr std::size_t kChunk = 1 << 16;

// zlib counts in 32-bit units; longer inputs are handed over in pieces.
uInt Portion(std::size_t size) {
    // Clamps to the largest uInt; the loops hand over the rest on later turns, because they
    // refresh the input from the consumed count.
    return static_cast<uInt>(std::min<std::size_t>(size, std::numeric_limits<uInt>::max()));
}

class TInflater {
public:
    // If initialisation throws, the destructor does not run, so inflateEnd is never called on a
    // stream that failed to start.
    explicit TInflater(int windowBits) {
        if (inflateInit2(&Stream, windowBits) != Z_OK)
            throw EDecompressionError("out of memory");
    }
    ~TInflater() { inflateEnd(&Stream); }
    TInflater(const TInflater&) = delete;
    TInflater& operator=(const TInflater&) = delete;

    // Zero initialisation leaves zalloc, zfree and opaque null, which makes zlib use its default
    // allocator.
    z_stream Stream{};
};

class TDeflater {
public:
    // A memory level of 8 is zlib's default; the window bits select a zlib or raw stream.
    TDeflater(int level, int windowBits) {
        if (deflateInit2(&Stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw EOrvError("Compression error: out of memory");
    }
    ~TDeflater() { deflateEnd(&Stream); }
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;

    z_stream Stream{};
};

} // namespace

namespace {

struct TInflateResult {
    std::string Data;
    std::size_t Consumed = 0;
    bool Ended = false;
};

// Inflates until the stream ends or `limit` bytes are out, whichever comes
// first. inflate() checks the trailer in the same call that yields the last
// byte, so a stream that ends exactly at the limit has its check value verified.
TInflateResult Inflate(std::string_view compressed, int windowBits, std::size_t limit) {
    TInflater inflater(windowBits);
    z_stream& stream = inflater.Stream;
    std::string out;
    std::size_t consumed = 0;
    int result = Z_OK;
    // Ends when the limit is reached or the stream ends, whichever comes first; errors leave by
    // exception.
    while (out.size() < limit && result != Z_STREAM_END) {
        const std::size_t produced = out.size();
        // Grows by at most 64 KiB per turn and never past the limit. For a limit of 100000, it
        // offers 65536 bytes of room and then 34464.
        out.resize(produced + std::min(kChunk, limit - produced));
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(out.size() - produced);
        // Input is re-pointed on every turn from what zlib has taken so far.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data() + consumed));
        stream.avail_in = Portion(compressed.size() - consumed);
        const uInt offered = stream.avail_in;
        result = inflate(&stream, Z_NO_FLUSH);
        // The drop in avail_in is exactly what this call consumed.
        consumed += offered - stream.avail_in;
        out.resize(out.size() - stream.avail_out);
        if (result == Z_NEED_DICT)
            throw EDecompressionError("a preset dictionary is required");
        if (result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR)
            throw EDecompressionError(stream.msg != nullptr ? stream.msg : zError(result));
        // Guards against a cut stream. A call that produced nothing, with zlib asking for more
        // input or all input already taken, cannot progress. Without this check the loop would
        // spin forever.
        if (result != Z_STREAM_END && out.size() == produced &&
            (result == Z_BUF_ERROR || consumed == compressed.size()))
            throw EDecompressionError("unexpected end of compressed data");
    }
    // Ended is false when the limit stopped the loop first.
    return {std::move(out), consumed, result == Z_STREAM_END};
}

} // namespace

std::string ZlibInflate(std::string_view compressed, std::size_t size) {
    // Input after the first `size` output bytes is never inflated, so a damaged tail beyond them
    // goes unnoticed.
    std::string out = Inflate(compressed, MAX_WBITS, size).Data;
    if (out.size() < size)
        throw EReadError();
    return out;
}

// With no limit, output grows until the stream ends; a cut stream ends in the no-progress check.
std::string RawInflate(std::string_view compressed) {
    // Negative window bits: raw Deflate data without header and trailer.
    return Inflate(compressed, -MAX_WBITS, std::numeric_limits<std::size_t>::max()).Data;
}

TInflatedPrefix RawInflatePrefix(std::string_view compressed, std::size_t limit) {
    // One byte beyond the limit tells a stream that is too long from one that ends there.
    const std::size_t probe = limit < std::numeric_limits<std::size_t>::max() ? limit + 1 : limit;
    TInflateResult result = Inflate(compressed, -MAX_WBITS, probe);
    // Too long and not ended get the same error. At the largest size_t there is no probe byte, so
    // only !Ended can catch an overlong stream.
    if (!result.Ended || result.Data.size() > limit)
        throw EDecompressionError("the stream inflates to more than " + std::to_string(limit) +
                                  " bytes");
    // Consumed lets the caller resume reading right after the Deflate data.
    return {std::move(result.Data), result.Consumed};
}

std::string RawInflate(std::string_view compressed, std::size_t size) {
    std::string out = Inflate(compressed, -MAX_WBITS, size).Data;
    if (out.size() < size)
        throw EReadError();
    return out;
}

namespace {

std::string Deflate(std::string_view data, int level, int windowBits) {
    TDeflater deflater(level, windowBits);
    z_stream& stream = deflater.Stream;
    std::string out;
    std::size_t consumed = 0;
    int result = Z_OK;
    // Each turn offers 64 KiB of room. zlib may need several Z_FINISH calls to flush, so the loop
    // runs until Z_STREAM_END.
    while (result != Z_STREAM_END) {
        const std::size_t produced = out.size();
        out.resize(produced + kChunk);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(kChunk);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + consumed));
        stream.avail_in = Portion(data.size() - consumed);
        const uInt offered = stream.avail_in;
        // Z_FINISH is sent only once the remaining input fits in one offer. For empty data, 0 + 0
        // == 0, so the first call finishes at once.
        const bool last = consumed + offered == data.size();
        result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
        consumed += offered - stream.avail_in;
        out.resize(out.size() - stream.avail_out);
        if (result == Z_STREAM_ERROR)
            throw EOrvError("Compression error");
    }
    return out;
}

} // namespace

std::string ZlibDeflate(std::string_view data, int level) {
    return Deflate(data, level, MAX_WBITS);
}

std::string RawDeflate(std::string_view data, int level) {
    return Deflate(data, level, -MAX_WBITS);
}

} // namespace orv
