#include "platform/text/CodePage1251.h"

#include "platform/text/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace orv {

namespace {

// Bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order. 0x98 has no
// character in the code page and keeps its own value, as Windows maps it.
constexpr std::array<char32_t, 64> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

using Reverse = std::array<std::pair<char32_t, unsigned char>, 64>;

constexpr Reverse MakeReverse() {
    Reverse table{};
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i)
        table[i] = {kUpperHalf[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(table.begin(), table.end());
    return table;
}

constexpr Reverse kReverse = MakeReverse();

// The UTF-8 bytes of 0x80..0xFF, so that reading a list of thousands of lines
// costs a table look-up per byte rather than an encoding.
struct TUtf8Char {
    std::array<char, 3> Bytes;
    std::uint8_t Size;
};

constexpr std::array<TUtf8Char, 128> MakeUpperHalfUtf8() {
    std::array<TUtf8Char, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const char32_t ch = i < 0x40 ? kUpperHalf[i] : 0x0410 + (i - 0x40);
        if (ch < 0x800)
            table[i] = {
                {static_cast<char>(0xC0 | (ch >> 6)), static_cast<char>(0x80 | (ch & 0x3F)), 0}, 2};
        else
            table[i] = {{static_cast<char>(0xE0 | (ch >> 12)),
                         static_cast<char>(0x80 | ((ch >> 6) & 0x3F)),
                         static_cast<char>(0x80 | (ch & 0x3F))},
                        3};
    }
    return table;
}

constexpr std::array<TUtf8Char, 128> kUpperHalfUtf8 = MakeUpperHalfUtf8();

// Most of a list or an ini text is ASCII, which goes over eight bytes at a time.
constexpr std::size_t kWord = sizeof(std::uint64_t);

bool AsciiWordAt(std::string_view text, std::size_t pos) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + pos, kWord);
    return (word & 0x8080808080808080ull) == 0;
}

} // namespace

char32_t Cp1251ToChar(unsigned char byte) {
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return 0x0410 + (byte - 0xC0);
    return kUpperHalf[byte - 0x80];
}

unsigned char Cp1251FromChar(char32_t ch) {
    if (ch < 0x80)
        return static_cast<unsigned char>(ch);
    if (ch >= 0x0410 && ch <= 0x044F)
        return static_cast<unsigned char>(0xC0 + (ch - 0x0410));
    const auto it = std::lower_bound(kReverse.begin(), kReverse.end(), ch,
                                     [](const auto& entry, char32_t c) { return entry.first < c; });
    return it != kReverse.end() && it->first == ch ? it->second : 0;
}

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t ch = Utf8Next(utf8, pos);
        const unsigned char byte = Cp1251FromChar(ch);
        out += (byte == 0 && ch != 0) ? '?' : static_cast<char>(byte);
    }
    return out;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
    std::size_t size = cp1251.size();
    for (std::size_t pos = 0; pos < cp1251.size();) {
        if (pos + kWord <= cp1251.size() && AsciiWordAt(cp1251, pos)) {
            pos += kWord;
            continue;
        }
        if (const auto code = static_cast<unsigned char>(cp1251[pos++]); code >= 0x80)
            size += kUpperHalfUtf8[code - 0x80].Size - 1;
    }
    // A character of the upper half is stored as three bytes and the end moves
    // on by its size; two spare bytes keep the last store inside the buffer.
    std::string out(size + 2, '\0');
    char* put = out.data();
    for (std::size_t pos = 0; pos < cp1251.size();) {
        std::size_t run = pos;
        while (run + kWord <= cp1251.size() && AsciiWordAt(cp1251, run))
            run += kWord;
        while (run < cp1251.size() && static_cast<unsigned char>(cp1251[run]) < 0x80)
            ++run;
        std::memcpy(put, cp1251.data() + pos, run - pos);
        put += run - pos;
        for (; run < cp1251.size() && static_cast<unsigned char>(cp1251[run]) >= 0x80; ++run) {
            const TUtf8Char& utf8 = kUpperHalfUtf8[static_cast<unsigned char>(cp1251[run]) - 0x80];
            put[0] = utf8.Bytes[0];
            put[1] = utf8.Bytes[1];
            put[2] = utf8.Bytes[2];
            put += utf8.Size;
        }
        pos = run;
    }
    out.resize(size);
    return out;
}

} // namespace orv
