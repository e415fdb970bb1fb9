/*
 * Builds a "mailto:" link by percent-escaping the recipient, subject and body separately and
 * joining them with the fixed "subject" and "body" query keys.
 */
#include "installer/app/letters/MailtoLink.h"

namespace orv {

std::string MailtoEscape(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        // The comparison is on the unsigned byte, so bytes above 127 (UTF-8) pass unchanged, while
        // control bytes and the blank are escaped: ' ' gives "%20".
        if (byte <= ' ' || ch == '"' || ch == '%' || ch == '&' || ch == '=' || ch == '?') {
            escaped += '%';
            // High nibble first, then low: '&' (0x26) gives "%26".
            escaped += kDigits[byte >> 4];
            escaped += kDigits[byte & 15];
        } else {
            escaped += ch;
        }
    }
    return escaped;
}

std::string MailtoLink(std::string_view recipient, std::string_view subject,
                       std::string_view body) {
    return "mailto:" + MailtoEscape(recipient) + "?subject" + "=" + MailtoEscape(subject) +
           "&body" + "=" + MailtoEscape(body);
}

} // namespace orv
