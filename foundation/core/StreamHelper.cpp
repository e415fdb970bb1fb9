#include "foundation/core/StreamHelper.h"

#include "foundation/core/Errors.h"

#include <bit>
#include <limits>

namespace orv {

namespace {

template <typename T> T ReadLittle(std::string_view bytes) {
    T value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = static_cast<T>((value << 8) | static_cast<unsigned char>(bytes[i]));
    return value;
}

template <typename T> void WriteLittle(std::string& out, T value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string_view TStreamReader::ReadBytes(std::size_t count) {
    if (count > Remaining())
        throw EReadError();
    const std::string_view bytes = Data.substr(Pos, count);
    Pos += count;
    return bytes;
}

std::uint8_t TStreamReader::ReadByte() {
    return ReadLittle<std::uint8_t>(ReadBytes(1));
}
std::uint16_t TStreamReader::ReadWord() {
    return ReadLittle<std::uint16_t>(ReadBytes(2));
}
std::uint32_t TStreamReader::ReadUInt32() {
    return ReadLittle<std::uint32_t>(ReadBytes(4));
}
std::int32_t TStreamReader::ReadInt32() {
    return static_cast<std::int32_t>(ReadUInt32());
}

double TStreamReader::ReadDouble() {
    return std::bit_cast<double>(ReadLittle<std::uint64_t>(ReadBytes(8)));
}

std::string TStreamReader::ReadString() {
    const std::uint32_t length = ReadUInt32();
    return std::string(ReadBytes(length));
}

void TStreamReader::Seek(std::size_t position) {
    if (position > Data.size())
        throw EReadError();
    Pos = position;
}

void TStreamWriter::WriteByte(std::uint8_t value) {
    WriteLittle(Buffer, value, 1);
}
void TStreamWriter::WriteWord(std::uint16_t value) {
    WriteLittle(Buffer, value, 2);
}
void TStreamWriter::WriteUInt32(std::uint32_t value) {
    WriteLittle(Buffer, value, 4);
}
void TStreamWriter::WriteInt32(std::int32_t value) {
    WriteUInt32(static_cast<std::uint32_t>(value));
}
void TStreamWriter::WriteDouble(double value) {
    WriteLittle(Buffer, std::bit_cast<std::uint64_t>(value), 8);
}
void TStreamWriter::WriteBytes(std::string_view bytes) {
    Buffer.append(bytes);
}

void TStreamWriter::WriteString(std::string_view bytes) {
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        throw EOrvError("Stream write error");
    WriteUInt32(static_cast<std::uint32_t>(bytes.size()));
    WriteBytes(bytes);
}

} // namespace orv
