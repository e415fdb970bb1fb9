/*
 * Fetches a URL with GET through libcurl, sends the body to the request's callback and returns the
 * last status line seen. HttpGet builds an easy handle whose header, body and progress callbacks
 * all write into one TTransfer. RunCurlTransfer drives the handle while the lambda checks Stop,
 * and a stall time-out against LastActivity, which every callback refreshes. What Body raises is
 * kept in Failure and rethrown after the loop, so it never propagates through libcurl.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/CurlTransfer.h"

#include <cstdlib>
#include <curl/curl.h>
#include <exception>
#include <memory>

namespace orv {

namespace {

using TClock = std::chrono::steady_clock;

constexpr long kMaxRedirects = 10;

// What the callbacks share with the loop that drives the transfer.
struct TTransfer {
    const THttpRequest* Request = nullptr;
    THttpStatus Status;
    TClock::time_point LastActivity = TClock::now();
    // -1 is a sum the progress callback never reports, so its first call always counts as
    // activity.
    curl_off_t Seen = -1;
    // Holds what Body raised, since OnBody can tell libcurl of a failure only by a short return.
    std::exception_ptr Failure;
};

// Every status line starts a new answer (a redirect, a proxy's tunnel).
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<TTransfer*>(user);
    const std::string_view line(data, size * count);
    // Only status lines reset Status, so after redirects or a proxy tunnel it holds the last
    // answer's line; other header lines only count as activity.
    if (line.starts_with("HTTP/")) {
        transfer.Status = {};
        const std::size_t code = line.find(' ');
        if (code != std::string_view::npos) {
            std::size_t pos = code + 1;
            long value = 0;
            // Reads the digits after the first blank, stopping once the value reaches 1000;
            // "HTTP/1.1 404 Not Found" gives 404 and the reason "Not Found", and "HTTP/2 200"
            // gives 200 and an empty reason.
            while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && value < 1000)
                value = value * 10 + (line[pos++] - '0');
            transfer.Status.Code = value;
            std::string_view reason = line.substr(pos);
            while (!reason.empty() && (reason.front() == ' '))
                reason.remove_prefix(1);
            while (!reason.empty() &&
                   (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' '))
                reason.remove_suffix(1);
            transfer.Status.Text = reason;
        }
    }
    transfer.LastActivity = TClock::now();
    return size * count;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<TTransfer*>(user);
    transfer.LastActivity = TClock::now();
    try {
        if (transfer.Request->Body)
            transfer.Request->Body(std::string_view(data, size * count));
    } catch (...) {
        // Returning less than was offered makes libcurl fail with a write error; HttpGet rethrows
        // the stored exception in its place.
        transfer.Failure = std::current_exception();
        return 0; // ends the transfer
    }
    return size * count;
}

int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t,
               curl_off_t uploaded) {
    auto& transfer = *static_cast<TTransfer*>(user);
    // A change in any counter is progress, including a total that first becomes known.
    const curl_off_t seen = downloadTotal + downloaded + uploaded;
    if (seen != transfer.Seen) {
        transfer.Seen = seen;
        transfer.LastActivity = TClock::now();
    }
    return 0;
}

void Set(CURL* easy, CURLoption option, auto value) {
    if (const CURLcode code = curl_easy_setopt(easy, option, value); code != CURLE_OK)
        throw EHttpTransportError(code, curl_easy_strerror(code));
}

bool EnvironmentNamesProxy() {
    // libcurl reads these names itself, so any non-empty one leaves the proxy choice to libcurl.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        if (const char* value = std::getenv(name); value != nullptr && *value != 0)
            return true;
    return false;
}

void ConfigureProxy(CURL* easy, const THttpRequest& request) {
    switch (request.ProxyMode) {
    case THttpProxyMode::None:
        // An empty proxy string makes libcurl ignore the environment's proxy variables too, as
        // None requires.
        Set(easy, CURLOPT_PROXY, "");
        return;
    case THttpProxyMode::System:
        if (EnvironmentNamesProxy())
            return; // libcurl reads the variables itself
        if (request.ProxyHost.empty()) {
            Set(easy, CURLOPT_PROXY, "");
            return;
        }
        break;
    case THttpProxyMode::Explicit:
        break;
    }
    Set(easy, CURLOPT_PROXY, request.ProxyHost.c_str());
    // Port 0 leaves libcurl with the port in ProxyHost or its default.
    if (request.ProxyPort > 0)
        Set(easy, CURLOPT_PROXYPORT, static_cast<long>(request.ProxyPort));
    if (!request.ProxyUserName.empty()) {
        Set(easy, CURLOPT_PROXYUSERNAME, request.ProxyUserName.c_str());
        Set(easy, CURLOPT_PROXYPASSWORD, request.ProxyPassword.c_str());
        Set(easy, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
    }
}

} // namespace

THttpStatus HttpGet(const THttpRequest& request) {
    const std::unique_ptr<CURL, TCurlEasyDeleter> easy(curl_easy_init());
    const std::unique_ptr<CURLM, TCurlMultiDeleter> multi(curl_multi_init());
    if (!easy || !multi)
        throw EHttpTransportError(CURLE_FAILED_INIT, curl_easy_strerror(CURLE_FAILED_INIT));

    TTransfer transfer;
    transfer.Request = &request;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    std::unique_ptr<curl_slist, TCurlListDeleter> headers;
    for (const std::string& header : request.Headers) {
        curl_slist* list = curl_slist_append(headers.get(), header.c_str());
        if (list == nullptr)
            throw EHttpTransportError(CURLE_OUT_OF_MEMORY, curl_easy_strerror(CURLE_OUT_OF_MEMORY));
        (void)headers.release();
        headers.reset(list);
    }

    CURL* e = easy.get();
    Set(e, CURLOPT_URL, request.Url.c_str());
    Set(e, CURLOPT_PROTOCOLS_STR, "http,https");
    Set(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Set(e, CURLOPT_FOLLOWLOCATION, 1L);
    Set(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    Set(e, CURLOPT_SSL_VERIFYPEER, 1L);
    Set(e, CURLOPT_SSL_VERIFYHOST, 2L);
    Set(e, CURLOPT_NOSIGNAL, 1L);
    Set(e, CURLOPT_ERRORBUFFER, errorBuffer);
    // Only the connect phase uses libcurl's own time-out; later stalls are caught in the loop
    // below against LastActivity.
    Set(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.Timeout.count()));
    if (!request.UserAgent.empty())
        Set(e, CURLOPT_USERAGENT, request.UserAgent.c_str());
    Set(e, CURLOPT_HTTPHEADER, headers.get());
    Set(e, CURLOPT_HEADERFUNCTION, OnHeader);
    Set(e, CURLOPT_HEADERDATA, &transfer);
    Set(e, CURLOPT_WRITEFUNCTION, OnBody);
    Set(e, CURLOPT_WRITEDATA, &transfer);
    Set(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
    Set(e, CURLOPT_XFERINFODATA, &transfer);
    // Progress callbacks are off by default; without this OnProgress never runs.
    Set(e, CURLOPT_NOPROGRESS, 0L);
    ConfigureProxy(e, request);

    // Runs between polls; what it throws leaves RunCurlTransfer and HttpGet at once, with the
    // handle removed mid-transfer.
    const CURLcode result = RunCurlTransfer(multi.get(), e, [&] {
        if (request.Stop && request.Stop())
            throw EHttpStopped();
        // With the default 30000 ms, 30 s without a header line, a body chunk or a progress change
        // ends the transfer as a time-out.
        if (TClock::now() - transfer.LastActivity > request.Timeout)
            throw EHttpTransportError(CURLE_OPERATION_TIMEDOUT,
                                      CurlErrorText("", CURLE_OPERATION_TIMEDOUT));
    });

    // Checked before the result, because Body's exception caused the write error that libcurl then
    // reports.
    if (transfer.Failure)
        std::rethrow_exception(transfer.Failure);
    if (result != CURLE_OK) {
        // A proxy that refused the tunnel answered with a status of its own.
        long connectCode = 0;
        curl_easy_getinfo(e, CURLINFO_HTTP_CONNECTCODE, &connectCode);
        // The proxy's CONNECT answer passed through OnHeader, so a matching code such as 407 is
        // returned as the status rather than raised as a transport error.
        if (connectCode >= 300 && transfer.Status.Code == connectCode)
            return transfer.Status;
        throw EHttpTransportError(result, CurlErrorText(errorBuffer, result));
    }
    return transfer.Status;
}

} // namespace orv
