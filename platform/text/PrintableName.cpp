/*
 * Escapes the control characters of a name byte by byte, leaving every other byte, UTF-8 sequences
 * included, as it is.
 */
#include "platform/text/PrintableName.h"

namespace orv {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendEscaped(std::string& out, unsigned code) {
    out += "\\x";
    out += kHexDigits[code >> 4];
    out += kHexDigits[code & 0x0F];
}

} // namespace

std::string PrintableName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // A tab (9) becomes "\x09", and DEL becomes "\x7F".
        if (byte < 0x20 || byte == 0x7F) {
            AppendEscaped(out, byte);
        } else if (byte == 0xC2 && i + 1 < name.size() &&
                   static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(name[i + 1]) <= 0x9F) {
            // U+0080 to U+009F, the second control block, in its UTF-8 form.
            AppendEscaped(out, static_cast<unsigned char>(name[++i]));
        } else {
            out += name[i];
        }
    }
    return out;
}

} // namespace orv
