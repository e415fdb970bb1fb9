/*
 * Builds the sender from the dialog's field, falling back to the delivery address, and formats the
 * maker's mailbox as a display name with an address.
 */
#include "installer/app/letters/LetterSender.h"

#include "platform/net/MailMessage.h"
#include "platform/text/TextTrim.h"

namespace orv {

TLetterSender ParseSender(std::string_view senderEMail, std::string_view toAddress) {
    std::string_view text = Trim(senderEMail);
    if (text.empty())
        text = toAddress;
    const TMailAddress address = ParseMailAddress(text);
    return {address.Address, address.Name, std::string(text)};
}

std::string OrderRecipient(std::string_view mailbox) {
    return std::string(kOrderMailboxName) + " <" + std::string(mailbox) + ">";
}

} // namespace orv
