/*
 * Turns the form into an SMTP request plus a letter and sends it. The connection comes from the
 * settings and the transport, the addresses from ParseSender and the order mailbox, and the
 * subject and body from the order letter.
 */
#include "installer/app/letters/LetterSmtp.h"

#include "foundation/core/Errors.h"
#include "installer/app/letters/LetterSender.h"
#include "installer/app/letters/LetterTexts.h"
#include "installer/app/letters/OrderLetter.h"
#include "platform/net/SmtpClient.h"
#include "platform/text/TextTrim.h"

namespace orv {

void SendLetterBySmtp(const TLetterForm& form, const TLetterTransport& transport,
                      std::function<bool()> stop) {
    const TLetterSettings& s = form.Settings;
    TSmtpRequest request;
    request.Host = Trim(s.ServerAddr);
    request.Port = SmtpPort(s.ServerPort);
    request.ImplicitTls = s.UseTLS;
    request.UserName = s.UserID;
    request.Password = s.Password;
    request.TrustedCertificateFile = transport.TrustedCertificates;
    request.Timeout = transport.Timeout;
    request.Stop = std::move(stop);

    const TLetterSender sender = ParseSender(s.SenderEMail, s.ToAddress);
    TMailLetter letter;
    letter.From = {sender.Name, sender.Address};
    // The reply-to comes from the sender's whole text rather than from its parsed address.
    letter.ReplyTo = ParseMailAddress(sender.ReplyTo);
    letter.To = {std::string(kOrderMailboxName), transport.OrderMailbox};
    letter.Mailer = kLetterMailer;
    letter.Subject = LetterSubject(form);
    letter.Lines = LetterBody(form);
    try {
        SmtpSend(request, letter);
    } catch (const ESmtpError& error) {
        throw EOrvError(SendLetterFormat(TSendLetterText::SendFailed, error.what()));
    }
}

} // namespace orv
