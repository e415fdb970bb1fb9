#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

// One plain-text letter as SMTP carries it: MIME, code page 1251 ("Windows-1251"),
// the body quoted-printable and the texts of the headers in RFC 2047 words.
namespace orv {

struct TMailAddress {
    std::string Name;    // the display name, may be empty
    std::string Address; // "user@host"
};

// "Name <address>" or a bare address: the address is the text inside the
// first "<" and the following ">" (to the end without ">"), the name the text
// before the "<"; both trimmed. Without "<" the whole text is the address.
TMailAddress ParseMailAddress(std::string_view text);

// An address the SMTP commands can carry: printable ASCII without blanks,
// quotes, commas, semicolons or angle brackets, with one "@" that has text on
// both sides.
bool IsValidMailAddress(std::string_view address);

struct TMailLetter {
    TMailAddress From;
    TMailAddress ReplyTo;
    TMailAddress To;
    std::string Mailer; // the X-Mailer header, left out when empty
    std::string Subject;
    std::vector<std::string> Lines;
};

// The message with CR LF line ends, ready for the DATA command (libcurl adds
// the dot-stuffing). Texts are UTF-8; characters code page 1251 lacks
// become "?".
std::string FormatMailMessage(const TMailLetter& letter,
                              std::chrono::system_clock::time_point date);

} // namespace orv
