/*
 * Runs liblzma as a raw LZMA1 coder with fixed options, so that the data matches the patches'
 * blocks. TLzmaStream owns one lzma_stream and ends it on every way out, including throws.
 * LzmaDecode fills output in chunks up to one byte past the announced size, so a stream that runs
 * longer is caught. LzmaEncode codes until the stream ends.
 */
#include "installer/engine/patch/LzmaTools.h"

#include "foundation/core/Zlib.h"

#include <algorithm>
#include <lzma.h>

namespace orv {

namespace {

constexpr std::uint32_t kDictionarySize = 4 * 1024 * 1024;
constexpr std::size_t kChunk = 1 << 16;

lzma_options_lzma Options() {
    lzma_options_lzma options{};
    // Preset 5 fills in every field, and the fields set below override it.
    lzma_lzma_preset(&options, 5);
    options.dict_size = kDictionarySize;
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    options.mode = LZMA_MODE_NORMAL;
    options.nice_len = 32;
    options.mf = LZMA_MF_BT4;
    // A depth of 0 lets liblzma choose the match finder's search depth.
    options.depth = 0;
    return options;
}

class TLzmaStream {
public:
    explicit TLzmaStream(lzma_options_lzma& options, bool encoder) {
        // The LZMA1EXT filter is the one that reads ext_flags and the ext size.
        const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options},
                                       {LZMA_VLI_UNKNOWN, nullptr}};
        const lzma_ret result =
            encoder ? lzma_raw_encoder(&Stream, filters) : lzma_raw_decoder(&Stream, filters);
        // A failure to start raises EDecompressionError for the encoder as well.
        if (result != LZMA_OK)
            throw EDecompressionError("LZMA cannot start");
    }
    ~TLzmaStream() { lzma_end(&Stream); }
    TLzmaStream(const TLzmaStream&) = delete;
    TLzmaStream& operator=(const TLzmaStream&) = delete;

    lzma_stream Stream = LZMA_STREAM_INIT;
};

} // namespace

TLzmaDecoded LzmaDecode(std::string_view compressed, std::size_t size) {
    lzma_options_lzma options = Options();
    // The size ends the stream; an end marker right after it is read as well.
    lzma_set_ext_size(options, size);
    options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    TLzmaStream decoder(options, false);
    lzma_stream& stream = decoder.Stream;
    stream.next_in = reinterpret_cast<const std::uint8_t*>(compressed.data());
    stream.avail_in = compressed.size();
    std::string out;
    lzma_ret result = LZMA_OK;
    while (result != LZMA_STREAM_END) {
        const std::size_t produced = out.size();
        // The buffer leaves room for one byte past size, so an overlong stream shows up. For
        // example, size 10 gives 11 bytes on the first pass.
        out.resize(produced + std::min(kChunk, size - produced + 1));
        stream.next_out = reinterpret_cast<std::uint8_t*>(out.data() + produced);
        stream.avail_out = out.size() - produced;
        // All the input is given at once, so LZMA_FINISH is used from the first call.
        result = lzma_code(&stream, LZMA_FINISH);
        // Cuts the buffer back to the bytes actually written.
        out.resize(out.size() - stream.avail_out);
        if (result != LZMA_OK && result != LZMA_STREAM_END)
            throw EDecompressionError(result == LZMA_BUF_ERROR ? "unexpected end of LZMA data"
                                                               : "damaged LZMA data");
        if (out.size() > size)
            throw EDecompressionError("LZMA data longer than announced");
    }
    // The stream ended before the announced size was reached.
    if (out.size() != size)
        throw EDecompressionError("unexpected end of LZMA data");
    // The consumed count lets the caller find the data that follows the stream.
    return {std::move(out), compressed.size() - stream.avail_in};
}

std::string LzmaEncode(std::string_view data) {
    lzma_options_lzma options = Options();
    options.ext_flags = 0; // no end marker: the block states its size
    TLzmaStream encoder(options, true);
    lzma_stream& stream = encoder.Stream;
    stream.next_in = reinterpret_cast<const std::uint8_t*>(data.data());
    stream.avail_in = data.size();
    std::string out;
    lzma_ret result = LZMA_OK;
    while (result != LZMA_STREAM_END) {
        const std::size_t produced = out.size();
        // The output grows by one fixed chunk per pass until the encoder reports the end.
        out.resize(produced + kChunk);
        stream.next_out = reinterpret_cast<std::uint8_t*>(out.data() + produced);
        stream.avail_out = kChunk;
        result = lzma_code(&stream, LZMA_FINISH);
        out.resize(out.size() - stream.avail_out);
        if (result != LZMA_OK && result != LZMA_STREAM_END)
            throw EOrvError("Compression error: LZMA");
    }
    return out;
}

} // namespace orv
