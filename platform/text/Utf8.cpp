/*
 * Decodes and encodes UTF-8 one character at a time, and builds counting, cutting and padding on
 * top of that. Every count walks the text with Utf8Next, so each malformed byte counts as one
 * character. Centre combines cutting with padding.
 */
#include "platform/text/Utf8.h"

namespace orv {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

// Requires pos < text.size(). The lead byte decides how many continuation bytes follow, which
// payload bits it carries itself, and the smallest value that length may encode.
char32_t Utf8Next(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t extra = 0;
    char32_t ch = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, ch = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, ch = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, ch = lead & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte, or a lead from F8 to FF, cannot start a character.
        ++pos;
        return kReplacement;
    }
    // All extra bytes must lie before the end: with only three bytes left from pos, a four-byte
    // lead fails.
    if (pos + extra >= text.size()) {
        ++pos;
        return kReplacement;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(byte)) {
            ++pos;
            return kReplacement;
        }
        ch = (ch << 6) | (byte & 0x3F);
    }
    // Overlong forms (C0 80 decodes to 0, below the minimum 0x80), values past U+10FFFF and
    // surrogates are refused. Each failure advances past the lead byte only, so its continuation
    // bytes become further replacements.
    if (ch < minimum || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += extra + 1;
    return ch;
}

// Picks one to four bytes by magnitude alone; ch is expected to be a character that Utf8Next could
// return.
void Utf8Append(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count)
        Utf8Next(text, pos);
    return count;
}

std::string Utf8FirstChars(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t taken = 0; taken < count && pos < text.size(); ++taken)
        Utf8Next(text, pos);
    // pos stops on a character boundary, so the cut never splits a sequence.
    return std::string(text.substr(0, pos));
}

std::string PadRight(std::string_view text, std::size_t width, char fill) {
    std::string out(text);
    const std::size_t length = Utf8Length(text);
    if (length < width)
        out.append(width - length, fill);
    return out;
}

std::string PadLeft(std::string_view text, std::size_t width, char fill) {
    const std::size_t length = Utf8Length(text);
    std::string out;
    if (length < width)
        out.assign(width - length, fill);
    out += text;
    return out;
}

std::string Centre(std::string_view text, std::size_t width) {
    const std::string cut = Utf8FirstChars(text, width);
    const std::size_t length = Utf8Length(cut);
    // The cut holds at most width characters, so this cannot wrap: "abc" in a width of 6 gets one
    // blank before it and two after.
    const std::size_t before = (width - length) / 2;
    return PadRight(std::string(before, ' ') + cut, width);
}

} // namespace orv
