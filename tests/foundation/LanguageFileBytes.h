#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Language files written byte by byte from the format's rules, independent of
// the code under test: little-endian int32 lengths, code page 1251 names, and
// UTF-16LE text in a zlib stream made of stored Deflate blocks.
namespace orv::lngtest {

inline std::string Int32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
            static_cast<char>((bits >> 16) & 0xFF), static_cast<char>(bits >> 24)};
}

inline std::string String(std::string_view bytes) {
    return Int32(static_cast<std::int32_t>(bytes.size())) + std::string(bytes);
}

inline std::string Utf16Le(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

inline std::uint32_t Adler32(std::string_view data) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char byte : data) {
        a = (a + static_cast<unsigned char>(byte)) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// Header 0x78 0x01, stored blocks (BFINAL on the last, LEN, NLEN, bytes),
// Adler-32 big-endian.
inline std::string ZlibStored(std::string_view data) {
    std::string out("\x78\x01", 2);
    std::size_t pos = 0;
    do {
        const std::size_t length = std::min<std::size_t>(data.size() - pos, 0xFFFF);
        const bool last = pos + length == data.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(length >> 8);
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(data.substr(pos, length));
        pos += length;
    } while (pos < data.size());
    const std::uint32_t adler = Adler32(data);
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((adler >> shift) & 0xFF);
    return out;
}

// The uncompressed length, then the stream.
inline std::string TextBlock(std::u16string_view text) {
    const std::string bytes = Utf16Le(text);
    return Int32(static_cast<std::int32_t>(bytes.size())) + ZlibStored(bytes);
}

inline std::string Record(std::string_view nameCp1251, std::string_view id,
                          std::string_view block) {
    return String(nameCp1251) + String(id) + String(block);
}

inline std::string LanguageFile(const std::vector<std::string>& records) {
    std::string out = "ORVL" + Int32(1) + Int32(static_cast<std::int32_t>(records.size()));
    for (const std::string& record : records)
        out += record;
    return out;
}

} // namespace orv::lngtest
