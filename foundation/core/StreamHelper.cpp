/*
 * Implements the little-endian binary layout. The reader returns views into bytes it borrows, and
 * every fixed-size read goes through ReadBytes, so one bounds check guards them all. The writer
 * appends to a buffer it owns. Strings travel as a 32-bit length followed by the bytes, in both
 * directions.
 */
#include "foundation/core/StreamHelper.h"

#include "foundation/core/Errors.h"
#include "platform/text/LittleEndian.h"

#include <bit>
#include <limits>

namespace orv {

std::string_view TStreamReader::ReadBytes(std::size_t count) {
    // Comparing with Remaining() cannot overflow, unlike Pos + count; Seek keeps Pos within the
    // data.
    if (count > Remaining())
        throw EReadError();
    // The view points into the borrowed data and is valid only while those bytes live.
    const std::string_view bytes = Data.substr(Pos, count);
    Pos += count;
    return bytes;
}

std::uint8_t TStreamReader::ReadByte() {
    return static_cast<std::uint8_t>(LittleEndianNumber(ReadBytes(1)));
}
std::uint16_t TStreamReader::ReadWord() {
    return static_cast<std::uint16_t>(LittleEndianNumber(ReadBytes(2)));
}
std::uint32_t TStreamReader::ReadUInt32() {
    return static_cast<std::uint32_t>(LittleEndianNumber(ReadBytes(4)));
}
std::int32_t TStreamReader::ReadInt32() {
    // The bits are taken as two's complement, so 0xFFFFFFFF reads as -1.
    return static_cast<std::int32_t>(ReadUInt32());
}

double TStreamReader::ReadDouble() {
    // The eight bytes are the raw IEEE bit pattern that WriteDouble stores, so values round-trip
    // bit for bit.
    return std::bit_cast<double>(LittleEndianNumber(ReadBytes(8)));
}

std::string TStreamReader::ReadString() {
    const std::uint32_t length = ReadUInt32();
    // A length larger than what remains raises EReadError before any string is allocated.
    return std::string(ReadBytes(length));
}

void TStreamReader::Seek(std::size_t position) {
    // A position equal to the size is allowed and leaves nothing to read.
    if (position > Data.size())
        throw EReadError();
    Pos = position;
}

void TStreamWriter::WriteByte(std::uint8_t value) {
    AppendLittleEndian(Buffer, value, 1);
}
void TStreamWriter::WriteWord(std::uint16_t value) {
    AppendLittleEndian(Buffer, value, 2);
}
void TStreamWriter::WriteUInt32(std::uint32_t value) {
    AppendLittleEndian(Buffer, value, 4);
}
void TStreamWriter::WriteInt32(std::int32_t value) {
    WriteUInt32(static_cast<std::uint32_t>(value));
}
void TStreamWriter::WriteDouble(double value) {
    // Stores the bit pattern rather than a converted value, so NaN payloads and signed zeros
    // survive.
    AppendLittleEndian(Buffer, std::bit_cast<std::uint64_t>(value), 8);
}
void TStreamWriter::WriteBytes(std::string_view bytes) {
    Buffer.append(bytes);
}

void TStreamWriter::WriteString(std::string_view bytes) {
    // A length above 2^32 - 1 cannot be written in the 32-bit field; raising keeps the length and
    // the bytes consistent.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        throw EOrvError("Stream write error");
    WriteUInt32(static_cast<std::uint32_t>(bytes.size()));
    WriteBytes(bytes);
}

} // namespace orv
