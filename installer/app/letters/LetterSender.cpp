#include "installer/app/letters/LetterSender.h"

#include "platform/text/TextTrim.h"

namespace orv {

TLetterSender ParseSender(std::string_view senderEMail, std::string_view toAddress) {
    std::string_view text = Trim(senderEMail);
    if (text.empty())
        text = toAddress;
    TLetterSender sender;
    sender.ReplyTo = text;
    const auto open = text.find('<');
    if (open == std::string_view::npos) {
        sender.Address = text;
        return sender;
    }
    sender.Name = Trim(text.substr(0, open));
    const std::string_view rest = text.substr(open + 1);
    sender.Address = Trim(rest.substr(0, rest.find('>')));
    return sender;
}

std::string OrderRecipient(std::string_view mailbox) {
    return std::string(kOrderMailboxName) + " <" + std::string(mailbox) + ">";
}

} // namespace orv
