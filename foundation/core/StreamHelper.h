#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The little-endian binary layout of the maker's formats: integers, doubles,
// and strings or blocks as a 32-bit length followed by the bytes.
namespace orv {

// Reads from bytes it does not own. Every read checks what remains and raises
// EReadError instead of reading past the end.
class TStreamReader {
public:
    explicit TStreamReader(std::string_view data) : Data(data) {}

    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::uint32_t ReadUInt32();
    std::int32_t ReadInt32();
    double ReadDouble();
    std::string_view ReadBytes(std::size_t count);
    // A 32-bit length followed by that many bytes.
    std::string ReadString();

    std::size_t Position() const { return Pos; }
    std::size_t Remaining() const { return Data.size() - Pos; }
    void Seek(std::size_t position);

private:
    std::string_view Data;
    std::size_t Pos = 0;
};

class TStreamWriter {
public:
    void WriteByte(std::uint8_t value);
    void WriteWord(std::uint16_t value);
    void WriteUInt32(std::uint32_t value);
    void WriteInt32(std::int32_t value);
    void WriteDouble(double value);
    void WriteBytes(std::string_view bytes);
    // A 32-bit length followed by the bytes.
    void WriteString(std::string_view bytes);

    const std::string& Data() const { return Buffer; }
    std::string Release() { return std::move(Buffer); }

private:
    std::string Buffer;
};

} // namespace orv
