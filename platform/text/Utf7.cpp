/*
 * Encodes UTF-8 text as UTF-7 by first converting it to UTF-16. Each unit is then written as
 * itself, as "+-" for a plus, or inside a base64 run that gathers every following unit that is
 * neither direct nor a plus.
 */
#include "platform/text/Utf7.h"

#include "platform/text/Utf16.h"

namespace orv {

namespace {

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool IsDirect(char16_t ch) {
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))
        return true;
    return ch < 0x80 && std::u16string_view(u"'(),-./:? \t\r\n!\"#$%&*;<=>@[]^_`{|}").find(ch) !=
                            std::u16string_view::npos;
}

} // namespace

std::string Utf8ToUtf7(std::string_view utf8) {
    const std::u16string text = Utf8ToUtf16(utf8);
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == u'+') {
            out += "+-";
            ++i;
            continue;
        }
        if (IsDirect(text[i])) {
            out += static_cast<char>(text[i]);
            ++i;
            continue;
        }
        out += '+';
        unsigned bits = 0;
        int count = 0;
        // Units enter 16 bits at a time and leave six at a time: "é" (00E9) gives A, then O, then
        // four bits are left over, padded to k, so "+AOk-".
        for (; i < text.size() && !IsDirect(text[i]) && text[i] != u'+'; ++i) {
            bits = (bits << 16) | text[i];
            count += 16;
            while (count >= 6) {
                count -= 6;
                out += kBase64[(bits >> count) & 0x3F];
            }
            // Only the bits not yet written are kept, at most five, so the next shift by 16 cannot
            // overflow.
            bits &= (1u << count) - 1;
        }
        if (count > 0)
            out += kBase64[(bits << (6 - count)) & 0x3F];
        out += '-';
    }
    return out;
}

} // namespace orv
