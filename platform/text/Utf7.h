#pragma once

#include <string>
#include <string_view>

namespace orv {

// UTF-7 (RFC 2152) of a UTF-8 text, as the shell's desktop.ini keeps
// Unicode texts in an ANSI file: letters, digits, blanks and the safe
// punctuation stand as they are, "+" is "+-", everything else is a run of
// modified base64 of its UTF-16 between "+" and "-".
std::string Utf8ToUtf7(std::string_view utf8);

} // namespace orv
