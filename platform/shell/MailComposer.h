#pragma once

#include <string>

// The user's mail program, as Simple MAPI reached it on Windows: a new
// message in its compose window, for the user to check and send.
namespace orv {

struct TMailDraft {
    std::string Recipient; // "Name <address>"
    std::string Subject;
    std::string Body; // lines ended by LF
};

// Hands the draft to the command of the machine setting "MailCommand"
// (default "xdg-email", taken from the host's PATH only) as "--utf8
// --subject S --body B RECIPIENT". False when the command is missing or
// reports a failure.
bool ComposeMail(const TMailDraft& draft);

} // namespace orv
