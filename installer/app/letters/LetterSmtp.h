#pragma once

#include "installer/app/letters/LetterForm.h"
#include "installer/app/letters/LetterTransport.h"

#include <functional>

// Sending the letter straight to the maker by SMTP.
namespace orv {

// The mailer name the letters carry.
inline constexpr std::string_view kLetterMailer = "OrvTools";

// Sends the letter through the dialog's server (TLS from the first byte with
// "UseTLS", else STARTTLS whenever the server offers it) to the order
// mailbox. `stop` is asked while the transfer runs; true aborts it. Raises
// EOrvError "Ошибка при отправке письма-заказа: ..." with the reason.
void SendLetterBySmtp(const TLetterForm& form, const TLetterTransport& transport,
                      std::function<bool()> stop);

} // namespace orv
