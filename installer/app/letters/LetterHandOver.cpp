/*
 * Gives the letter to the user instead of sending it. HandToMailProgram builds the recipient,
 * subject and body from the form and hands them to the mail composer, falling back to a mailto
 * link. ClipboardLetter turns the same parts into a single text. Both join lines through JoinLines
 * and differ only in the line ending they use.
 */
#include "installer/app/letters/LetterHandOver.h"

#include "foundation/core/Errors.h"
#include "foundation/localisation/OrvLang.h"
#include "installer/app/letters/LetterSender.h"
#include "installer/app/letters/LetterTexts.h"
#include "installer/app/letters/MailtoLink.h"
#include "installer/app/letters/OrderLetter.h"
#include "platform/shell/MailComposer.h"
#include "platform/shell/ShellOpen.h"

namespace orv {

namespace {

// The separator goes only between lines: {"a","b"} joined with CR LF gives "a\r\nb", and an empty
// list gives an empty text.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view end) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += end;
        text += lines[i];
    }
    return text;
}

// The label's text shows its value when it has a place for it ("%s"), else
// the value follows it.
std::string LabelledLine(TSendLetterText label, std::string_view value) {
    const std::string text = SendLetterText(label);
    // For example, the recipient label "Получатель: " holds no "%s", so the mailbox is appended
    // straight after it.
    if (text.find("%s") != std::string::npos)
        return SendLetterFormat(label, value);
    return text + std::string(value);
}

} // namespace

void HandToMailProgram(const TLetterForm& form, std::string_view mailbox) {
    const std::string recipient = OrderRecipient(mailbox);
    const std::string subject = LetterSubject(form);
    const std::vector<std::string> body = LetterBody(form);
    // The composer gets LF line ends and the link gets CR LF; a false return from the composer
    // moves on to the link, and a false return from the link raises the error.
    if (ComposeMail({recipient, subject, JoinLines(body, "\n")}))
        return;
    if (!OpenDocument(MailtoLink(recipient, subject, JoinLines(body, "\r\n"))))
        throw EOrvError(LangGetText(kSendLetterSection, "MailProgramFailed",
                                    "Невозможно запустить почтовую программу. Убедитесь,\r"
                                    "что она правильно настроена в Вашей системе."));
}

std::string ClipboardLetter(const TLetterForm& form, std::string_view mailbox) {
    std::vector<std::string> lines = {
        LabelledLine(TSendLetterText::RecipientLabel, OrderRecipient(mailbox)),
        LabelledLine(TSendLetterText::SubjectLabel, LetterSubject(form)),
        "",
    };
    const std::vector<std::string> body = LetterBody(form);
    lines.insert(lines.end(), body.begin(), body.end());
    return JoinLines(lines, "\r\n");
}

} // namespace orv
