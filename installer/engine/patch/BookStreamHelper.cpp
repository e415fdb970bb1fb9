/*
 * Reads and writes the book container. ReadBookHeader reports how many bytes come before the first
 * block and whether blocks are LZMA or zlib. ReadBookBlock expands one block and reports how many
 * container bytes it used, so the caller can step to the next one. BookBlock writes a block in the
 * same layout the reader expects.
 */
#include "installer/engine/patch/BookStreamHelper.h"

#include "foundation/core/StreamHelper.h"
#include "foundation/core/Zlib.h"
#include "installer/engine/patch/LzmaTools.h"

namespace orv {

namespace {

// The trailing bytes that follow the last block.
constexpr std::size_t kClosingBytes = 4;

// An int32 size that may be allocated: not negative, not above the limit.
std::size_t CheckedSize(std::int32_t size, std::size_t limit) {
    // The size is checked before any buffer of that size is made.
    if (size < 0 || static_cast<std::size_t>(size) > limit)
        throw EDecompressionError("block size " + std::to_string(size) + " out of range");
    return static_cast<std::size_t>(size);
}

} // namespace

TBookHeader ReadBookHeader(std::string_view file) {
    TStreamReader reader(file);
    const std::int32_t version = reader.ReadInt32();
    const std::uint32_t signature = reader.ReadUInt32();
    TBookHeader header;
    // Any other version or signature keeps the 8-byte header and zlib blocks.
    if (version > 1 && signature == kBookSignature) {
        header.Lzma = (reader.ReadUInt32() & 1) != 0;
        header.Size = 12;
    }
    // For example, a 12-byte LZMA header needs a file of at least 16 bytes.
    if (file.size() < header.Size + kClosingBytes)
        throw EReadError();
    return header;
}

TBookBlock ReadBookBlock(std::string_view blocks, bool lzma, std::size_t limit) {
    TStreamReader reader(blocks);
    if (lzma) {
        const std::size_t size = CheckedSize(reader.ReadInt32(), limit);
        // The LZMA data starts after the 4-byte size, so the raw length is that position plus the
        // bytes the decoder consumed.
        TLzmaDecoded decoded = LzmaDecode(blocks.substr(reader.Position()), size);
        return {std::move(decoded.Data), reader.Position() + decoded.Consumed};
    }
    const std::int32_t stored = reader.ReadInt32();
    // stored counts the size field plus the zlib stream. A value below 4 cannot hold the size
    // field, and a value past the remaining bytes means the block is cut.
    if (stored < 4 || static_cast<std::size_t>(stored) > reader.Remaining())
        throw EReadError();
    const std::size_t size = CheckedSize(reader.ReadInt32(), limit);
    // For example, a stored value of 104 gives a 100-byte zlib stream and a raw length of 108.
    std::string data = ZlibInflate(reader.ReadBytes(static_cast<std::size_t>(stored) - 4), size);
    return {std::move(data), reader.Position()};
}

std::string BookBlock(std::string_view data, bool lzma) {
    TStreamWriter writer;
    if (lzma) {
        writer.WriteInt32(static_cast<std::int32_t>(data.size()));
        writer.WriteBytes(LzmaEncode(data));
    } else {
        const std::string packed = ZlibDeflate(data, 9);
        // The 4 covers the size field that follows, matching what the reader subtracts.
        writer.WriteInt32(static_cast<std::int32_t>(packed.size() + 4));
        writer.WriteInt32(static_cast<std::int32_t>(data.size()));
        writer.WriteBytes(packed);
    }
    return writer.Release();
}

} // namespace orv
