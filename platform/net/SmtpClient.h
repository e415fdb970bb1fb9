#pragma once

#include "platform/net/MailMessage.h"

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// The one SMTP client of the programs (libcurl with OpenSSL). Server
// certificates are always verified, chain and host name; credentials never
// travel over an unencrypted connection.
namespace orv {

struct TSmtpRequest {
    std::string Host;
    int Port = 25;
    // TLS from the first byte (the secure port, usually 465). Without it the
    // connection turns to TLS by STARTTLS whenever the server offers it.
    bool ImplicitTls = false;
    // An empty user name sends without authentication.
    std::string UserName;
    std::string Password;
    // A certificate file (PEM, Windows path) trusted besides the system's
    // certificates, for a server with a certificate of its own company.
    std::string TrustedCertificateFile;
    // The longest wait for the connection or for the server's next answer.
    std::chrono::milliseconds Timeout{30000};
    // Asked many times a second while the transfer runs (the caller's window
    // stays responsive in it); true ends the transfer at once.
    std::function<bool()> Stop;
};

// Sending failed; the text is finished. TLS failures read "SecureChannel: "
// and the reason. The code is libcurl's, 0 for a failure found before the
// connection.
class ESmtpError : public std::runtime_error {
public:
    ESmtpError(int code, const std::string& text) : std::runtime_error(text), Code(code) {}
    int Code;
};

// The request's Stop ended the transfer.
class ESmtpStopped : public ESmtpError {
public:
    ESmtpStopped();
};

// The port a settings text names: a decimal number from 1 to 65535, else 25.
int SmtpPort(std::string_view text);

// Connects, sends the letter to its one recipient and always disconnects
// (QUIT, and the TLS close notification). Raises ESmtpError or ESmtpStopped.
void SmtpSend(const TSmtpRequest& request, const TMailLetter& letter);

} // namespace orv
