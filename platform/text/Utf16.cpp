/*
 * Converts between UTF-16 and UTF-8, and between UTF-16 code units and their little-endian bytes.
 * The byte functions only split or join units. The text converters pair surrogates when leaving
 * UTF-16 and split characters above U+FFFF into pairs when entering it, relying on Utf8Next and
 * Utf8Append for the UTF-8 side.
 */
#include "platform/text/Utf16.h"

#include "platform/text/Utf8.h"

namespace orv {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::u16string Utf16FromLittleEndian(std::string_view bytes) {
    // Integer division drops a trailing odd byte, so three bytes give one unit.
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return text;
}

std::string Utf16ToLittleEndian(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // A pair rebuilds one character and consumes both units: D83D DE00 gives 0x10000 +
            // (0x3D << 10) + 0x200 = 0x1F600.
            Utf8Append(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            Utf8Append(out, kReplacement);
        } else {
            Utf8Append(out, unit);
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t ch = Utf8Next(text, pos);
        // Utf8Next never returns a surrogate or a value above 0x10FFFF, so each value fits one
        // unit or one pair: 0x1F600 minus 0x10000 is 0xF600, which splits into 0xD800 + 0x3D and
        // 0xDC00 + 0x200.
        if (ch >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(ch);
        }
    }
    return out;
}

} // namespace orv
