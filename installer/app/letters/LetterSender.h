#pragma once

#include <string>
#include <string_view>

// Who a letter is from and to.
namespace orv {

struct TLetterSender {
    std::string Address;
    std::string Name;
    std::string ReplyTo;
};

// The sender field (trimmed), or the address the maker sends to when it is
// empty: "Name <address>" gives the address inside the brackets (to the end
// without ">") and the name before them, both trimmed; a text without "<" is
// the address alone. The reply-to address is the whole text.
TLetterSender ParseSender(std::string_view senderEMail, std::string_view toAddress);

// The display name of the maker's order mailbox.
inline constexpr std::string_view kOrderMailboxName = "Заказ обновлений";
// "Заказ обновлений <address>".
std::string OrderRecipient(std::string_view mailbox);

} // namespace orv
