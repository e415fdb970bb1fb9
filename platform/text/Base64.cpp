/*
 * Encodes bytes as padded RFC 4648 Base64, turning each three input bytes into four characters.
 */
#include "platform/text/Base64.h"

namespace orv {

std::string Base64Encode(std::string_view bytes) {
    constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // (n + 2) / 3 * 4 is the exact output size: 4 bytes give (6 / 3) * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t pos = 0;
    for (; pos + 3 <= bytes.size(); pos += 3) {
        const unsigned group = static_cast<unsigned char>(bytes[pos]) << 16 |
                               static_cast<unsigned char>(bytes[pos + 1]) << 8 |
                               static_cast<unsigned char>(bytes[pos + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            out += kAlphabet[(group >> shift) & 0x3F];
    }
    // One leftover byte gives two characters and "==", and two give three characters and "=". For
    // example, "M" encodes as "TQ==" and "Ma" as "TWE=".
    if (const std::size_t left = bytes.size() - pos; left > 0) {
        unsigned group = static_cast<unsigned char>(bytes[pos]) << 16;
        if (left == 2)
            group |= static_cast<unsigned char>(bytes[pos + 1]) << 8;
        out += kAlphabet[(group >> 18) & 0x3F];
        out += kAlphabet[(group >> 12) & 0x3F];
        out += left == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        out += '=';
    }
    return out;
}

} // namespace orv
