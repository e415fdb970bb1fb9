#pragma once

#include "installer/app/letters/LetterForm.h"

#include <string>
#include <string_view>

// The two ways of sending that leave the sending to the user: the mail
// program and the clipboard.
namespace orv {

// The letter opens in the user's mail program (ComposeMail); when that is
// missing or fails, its "mailto:" link is opened. Raises EOrvError when
// neither could be started.
void HandToMailProgram(const TLetterForm& form, std::string_view mailbox);

// The recipient line, the subject line, an empty line and the body, joined
// with CR LF.
std::string ClipboardLetter(const TLetterForm& form, std::string_view mailbox);

} // namespace orv
