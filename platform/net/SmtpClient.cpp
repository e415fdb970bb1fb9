/*
 * Sends one letter over SMTP or SMTPS through libcurl. SmtpSend checks the addresses and the
 * server and formats the message first. It then configures an easy handle whose read, progress and
 * TLS-context callbacks share one TTransfer. RunCurlTransferAside runs libcurl on a worker thread
 * while the calling thread asks ShouldEnd whether to stop. Afterwards Fail turns libcurl's code,
 * together with the Ending and TrustFailure kept in TTransfer, into ESmtpStopped or an ESmtpError
 * with a readable text.
 */
#include "platform/net/SmtpClient.h"

#include "platform/machine/PathMapping.h"
#include "platform/net/CurlTransfer.h"
#include "platform/text/TextTrim.h"

#include <atomic>
#include <charconv>
#include <curl/curl.h>
#include <openssl/ssl.h>

namespace orv {

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kDefaultPort = 25;

// Prefix of every TLS failure that Fail reports, and of a trusted file that cannot be mapped to
// the host.
constexpr std::string_view kSecureChannel = "SecureChannel: ";
constexpr std::string_view kTimedOut = "Превышено время ожидания ответа сервера";
constexpr std::string_view kNoSecureConnection =
    "Сервер не предлагает защищённое соединение (STARTTLS), а имя пользователя и пароль "
    "не передаются открытым текстом: включите безопасное соединение (TLS) или отправляйте "
    "без имени пользователя";

enum class TEnding { None, Stopped, TimedOut };

// What the callbacks share with the loop that drives the transfer. libcurl
// runs on a thread of its own; the stop and the time-out are decided on the
// caller's.
struct TTransfer {
    std::string Message;
    // How much of Message OnRead has already handed to libcurl.
    std::size_t Sent = 0;
    std::string TrustedFile; // host path, empty for the system's certificates only
    std::string TrustFailure;
    curl_off_t Seen = -1;
    // Kept as a tick count in an atomic because OnProgress writes it on libcurl's thread while
    // ShouldEnd reads it on the caller's.
    std::atomic<TClock::rep> LastActivity = TClock::now().time_since_epoch().count();
    // Fail reads it after RunCurlTransferAside has joined the worker.
    TEnding Ending = TEnding::None; // the caller's thread only

    bool ShouldEnd(const TSmtpRequest& request) {
        // A stop request is checked first and wins over a time-out; whichever applies is recorded
        // for Fail.
        if (request.Stop && request.Stop())
            Ending = TEnding::Stopped;
        else if (TClock::now() - TClock::time_point(TClock::duration(LastActivity)) >
                 request.Timeout)
            Ending = TEnding::TimedOut;
        return Ending != TEnding::None;
    }
};

std::size_t OnRead(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<TTransfer*>(user);
    // Hands out at most the buffer's size, starting where the last call stopped; once everything
    // is sent it returns 0, which tells libcurl the upload is complete.
    const std::size_t part = std::min(size * count, transfer.Message.size() - transfer.Sent);
    transfer.Message.copy(buffer, part, transfer.Sent);
    transfer.Sent += part;
    return part;
}

int OnProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto& transfer = *static_cast<TTransfer*>(user);
    // A change in downloaded plus uploaded bytes refreshes LastActivity; the first call always
    // does, since Seen starts at -1.
    if (const curl_off_t seen = downloaded + uploaded; seen != transfer.Seen) {
        transfer.Seen = seen;
        transfer.LastActivity = TClock::now().time_since_epoch().count();
    }
    return 0;
}

// Called after libcurl loaded the system's certificates into the context:
// the company's own certificate joins them.
CURLcode OnSslContext(CURL*, void* context, void* user) {
    auto& transfer = *static_cast<TTransfer*>(user);
    // Without a trusted file the context keeps only the certificates libcurl loaded.
    if (transfer.TrustedFile.empty())
        return CURLE_OK;
    if (SSL_CTX_load_verify_locations(static_cast<SSL_CTX*>(context), transfer.TrustedFile.c_str(),
                                      nullptr) != 1) {
        transfer.TrustFailure =
            "the trusted certificate file \"" + transfer.TrustedFile + "\" cannot be read";
        // Failing here aborts the handshake, and Fail then shows TrustFailure instead of libcurl's
        // text.
        return CURLE_SSL_CACERT_BADFILE;
    }
    return CURLE_OK;
}

void Set(CURL* easy, CURLoption option, auto value) {
    if (const CURLcode code = curl_easy_setopt(easy, option, value); code != CURLE_OK)
        throw ESmtpError(code, curl_easy_strerror(code));
}

bool IsTlsFailure(CURLcode code) {
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        return true;
    default:
        return false;
    }
}

[[noreturn]] void Fail(CURLcode code, const char* errorBuffer, const TTransfer& transfer,
                       const TSmtpRequest& request) {
    // Ending is checked before the code, because after a stop or stall libcurl's code only
    // reflects the sockets being shut down.
    if (transfer.Ending == TEnding::Stopped)
        throw ESmtpStopped();
    if (transfer.Ending == TEnding::TimedOut || code == CURLE_OPERATION_TIMEDOUT)
        throw ESmtpError(CURLE_OPERATION_TIMEDOUT, std::string(kTimedOut));
    // CURLE_USE_SSL_FAILED without implicit TLS means STARTTLS was required, which SmtpSend asks
    // for only with credentials, and the server did not offer it.
    if (code == CURLE_USE_SSL_FAILED && !request.ImplicitTls)
        throw ESmtpError(code, std::string(kNoSecureConnection));
    if (IsTlsFailure(code))
        throw ESmtpError(code, std::string(kSecureChannel) + (transfer.TrustFailure.empty()
                                                                  ? CurlErrorText(errorBuffer, code)
                                                                  : transfer.TrustFailure));
    throw ESmtpError(code, CurlErrorText(errorBuffer, code));
}

std::unique_ptr<CURLU, TCurlUrlDeleter> ServerUrl(const TSmtpRequest& request) {
    std::unique_ptr<CURLU, TCurlUrlDeleter> url(curl_url());
    if (!url)
        throw ESmtpError(CURLE_OUT_OF_MEMORY, curl_easy_strerror(CURLE_OUT_OF_MEMORY));
    // An IPv6 address stands in brackets in a URL.
    std::string host = request.Host;
    // Any colon marks an IPv6 literal: "::1" becomes "[::1]", and a host already in brackets stays
    // as it is.
    if (host.find(':') != std::string::npos && !host.starts_with('['))
        host = "[" + host + "]";
    const std::string port = std::to_string(request.Port);
    // An empty host, or any part that curl_url_set rejects, gives one error with code 0 that names
    // the host as entered.
    if (host.empty() || curl_url_set(url.get(), CURLUPART_HOST, host.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_SCHEME, request.ImplicitTls ? "smtps" : "smtp", 0) !=
            CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PORT, port.c_str(), 0) != CURLUE_OK)
        throw ESmtpError(0, "Неверный адрес почтового сервера: \"" + request.Host + "\"");
    return url;
}

void CheckAddress(const TMailAddress& address) {
    if (!IsValidMailAddress(address.Address))
        throw ESmtpError(0, "Неверный адрес электронной почты: \"" + address.Address + "\"");
}

} // namespace

ESmtpStopped::ESmtpStopped() : ESmtpError(CURLE_ABORTED_BY_CALLBACK, "Отправка прервана") {}

int SmtpPort(std::string_view text) {
    text = Trim(text);
    int port = 0;
    // Anything but a whole number from 1 to 65535 after trimming gives 25: "587" gives 587, while
    // "25x", "0" and "70000" give 25.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
        return kDefaultPort;
    return port;
}

void SmtpSend(const TSmtpRequest& request, const TMailLetter& letter) {
    // Every address is checked before any connection is made, so a bad one never reaches the
    // server.
    CheckAddress(letter.From);
    CheckAddress(letter.To);
    if (!letter.ReplyTo.Address.empty())
        CheckAddress(letter.ReplyTo);
    const auto url = ServerUrl(request);

    TTransfer transfer;
    // Formatted once, before the transfer; OnRead only copies from it, and its size is declared to
    // libcurl below.
    transfer.Message = FormatMailMessage(letter, std::chrono::system_clock::now());
    if (!request.TrustedCertificateFile.empty()) {
        try {
            // A path that cannot be mapped to the host is reported as a secure-channel failure.
            transfer.TrustedFile = HostPath(request.TrustedCertificateFile).string();
        } catch (const std::exception& error) {
            throw ESmtpError(CURLE_SSL_CACERT_BADFILE, std::string(kSecureChannel) + error.what());
        }
    }

    const std::unique_ptr<CURL, TCurlEasyDeleter> easy(curl_easy_init());
    const std::unique_ptr<CURLM, TCurlMultiDeleter> multi(curl_multi_init());
    if (!easy || !multi)
        throw ESmtpError(CURLE_FAILED_INIT, curl_easy_strerror(CURLE_FAILED_INIT));
    const std::unique_ptr<curl_slist, TCurlListDeleter> recipients(
        curl_slist_append(nullptr, ("<" + letter.To.Address + ">").c_str()));
    if (!recipients)
        throw ESmtpError(CURLE_OUT_OF_MEMORY, curl_easy_strerror(CURLE_OUT_OF_MEMORY));
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const std::string from = "<" + letter.From.Address + ">";
    const auto timeoutMs = static_cast<long>(request.Timeout.count());

    CURL* e = easy.get();
    Set(e, CURLOPT_CURLU, url.get());
    Set(e, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // An empty proxy keeps SMTP off any proxy the environment names.
    Set(e, CURLOPT_PROXY, "");
    Set(e, CURLOPT_NOSIGNAL, 1L);
    Set(e, CURLOPT_ERRORBUFFER, errorBuffer);
    Set(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // libcurl takes this time-out in whole seconds, so the milliseconds are rounded up and kept at
    // 1 or more: 1500 ms gives 2 and 0 gives 1.
    Set(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, (timeoutMs + 999) / 1000));
    // Every letter on a connection of its own, closed with QUIT at once.
    Set(e, CURLOPT_FORBID_REUSE, 1L);
    Set(e, CURLOPT_SSL_VERIFYPEER, 1L);
    Set(e, CURLOPT_SSL_VERIFYHOST, 2L);
    Set(e, CURLOPT_SSL_CTX_FUNCTION, OnSslContext);
    Set(e, CURLOPT_SSL_CTX_DATA, &transfer);
    // Credentials go only over TLS: with them STARTTLS is a must.
    const bool credentials = !request.UserName.empty();
    // ALL fails the transfer with CURLE_USE_SSL_FAILED when TLS cannot be had; TRY goes on in
    // plain text when the server offers no STARTTLS.
    Set(e, CURLOPT_USE_SSL,
        static_cast<long>(request.ImplicitTls || credentials ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (credentials) {
        Set(e, CURLOPT_USERNAME, request.UserName.c_str());
        Set(e, CURLOPT_PASSWORD, request.Password.c_str());
    }
    Set(e, CURLOPT_MAIL_FROM, from.c_str());
    Set(e, CURLOPT_MAIL_RCPT, recipients.get());
    Set(e, CURLOPT_UPLOAD, 1L);
    Set(e, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(transfer.Message.size()));
    Set(e, CURLOPT_READFUNCTION, OnRead);
    Set(e, CURLOPT_READDATA, &transfer);
    Set(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
    Set(e, CURLOPT_XFERINFODATA, &transfer);
    Set(e, CURLOPT_NOPROGRESS, 0L);

    // When ShouldEnd returns true, the Ending it recorded lets Fail tell a stop from a time-out.
    const CURLcode result = RunCurlTransferAside(
        multi.get(), e, [&transfer, &request] { return transfer.ShouldEnd(request); });
    if (result != CURLE_OK)
        Fail(result, errorBuffer, transfer, request);
}

} // namespace orv
