/*
 * Maps and compares text case-insensitively for Latin letters and the Cyrillic letters of code
 * page 1251. UpperChar and LowerChar handle single characters by range arithmetic and the pair
 * table. MapText applies one of them across a UTF-8 string, and CompareText decodes both strings
 * in step and compares the upper-cased code points.
 */
#include "platform/text/TextCase.h"

#include "platform/text/Utf8.h"

#include <array>
#include <utility>

namespace orv {

namespace {

// Cyrillic pairs of code page 1251 outside the contiguous А..я range.
constexpr std::array<std::pair<char32_t, char32_t>, 15> kCyrillicPairs = {{
    {0x0401, 0x0451}, // Ё ё
    {0x0402, 0x0452}, // Ђ ђ
    {0x0403, 0x0453}, // Ѓ ѓ
    {0x0404, 0x0454}, // Є є
    {0x0405, 0x0455}, // Ѕ ѕ
    {0x0406, 0x0456}, // І і
    {0x0407, 0x0457}, // Ї ї
    {0x0408, 0x0458}, // Ј ј
    {0x0409, 0x0459}, // Љ љ
    {0x040A, 0x045A}, // Њ њ
    {0x040B, 0x045B}, // Ћ ћ
    {0x040C, 0x045C}, // Ќ ќ
    {0x040E, 0x045E}, // Ў ў
    {0x040F, 0x045F}, // Џ џ
    {0x0490, 0x0491}, // Ґ ґ
}};

// ASCII bytes are mapped without decoding. For other characters the original bytes are copied
// whenever the map leaves the character unchanged, so everything but the changed letters comes out
// byte for byte. Only changed characters are encoded anew.
std::string MapText(std::string_view text, char32_t (*map)(char32_t)) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto ascii = static_cast<unsigned char>(text[pos]);
        if (ascii < 0x80) {
            out += static_cast<char>(map(ascii));
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        const char32_t ch = Utf8Next(text, pos);
        const char32_t mapped = map(ch);
        if (mapped == ch)
            out.append(text.substr(start, pos - start)); // keeps malformed bytes as they were
        else
            Utf8Append(out, mapped);
    }
    return out;
}

} // namespace

char32_t UpperChar(char32_t ch) {
    if (ch >= 'a' && ch <= 'z')
        return ch - 0x20;
    // а..я (U+0430..U+044F) lie 0x20 above А..Я, just as a..z lie 0x20 above A..Z.
    if (ch >= 0x0430 && ch <= 0x044F)
        return ch - 0x20;
    // Letters outside those ranges, such as ё, are found by a linear search of the fifteen pairs.
    for (const auto& [upper, lower] : kCyrillicPairs)
        if (ch == lower)
            return upper;
    return ch;
}

char32_t LowerChar(char32_t ch) {
    if (ch >= 'A' && ch <= 'Z')
        return ch + 0x20;
    if (ch >= 0x0410 && ch <= 0x042F)
        return ch + 0x20;
    for (const auto& [upper, lower] : kCyrillicPairs)
        if (ch == upper)
            return lower;
    return ch;
}

std::string UpperCase(std::string_view text) {
    return MapText(text, UpperChar);
}
std::string LowerCase(std::string_view text) {
    return MapText(text, LowerChar);
}

// Orders by the code point of the upper-cased character, not by byte. "b" equals "B", and every
// Cyrillic letter sorts after every Latin one because its code point is larger.
int CompareText(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const auto byteA = static_cast<unsigned char>(a[i]);
        const auto byteB = static_cast<unsigned char>(b[j]);
        if (byteA < 0x80 && byteB < 0x80) { // the common case, without decoding
            const char32_t ca = UpperChar(byteA);
            const char32_t cb = UpperChar(byteB);
            if (ca != cb)
                return ca < cb ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        // When either side is non-ASCII, both are decoded, so each index may advance by a
        // different number of bytes.
        const char32_t ca = UpperChar(Utf8Next(a, i));
        const char32_t cb = UpperChar(Utf8Next(b, j));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // When the common part is equal, the longer text sorts after: "ab" after "A".
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

bool SameText(std::string_view a, std::string_view b) {
    return CompareText(a, b) == 0;
}

} // namespace orv
