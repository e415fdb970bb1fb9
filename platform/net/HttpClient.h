#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The one HTTP client of the programs (libcurl). HTTPS always verifies the
// server's certificate chain against the system's certificates and its host
// name; only HTTP and HTTPS are spoken, also after a redirect.
namespace orv {

enum class THttpProxyMode {
    None,   // connect directly, whatever the environment says
    System, // the proxy the system names: the environment's proxy variables,
            // else `ProxyHost` (the Windows Internet settings), else none
    Explicit,
};

struct THttpRequest {
    std::string Url;
    std::string UserAgent;
    std::vector<std::string> Headers; // "Name: value"
    // The longest wait for the connection or for the next data.
    std::chrono::milliseconds Timeout{30000};
    THttpProxyMode ProxyMode = THttpProxyMode::None;
    std::string ProxyHost; // "host" or "host:port"
    int ProxyPort = 0;     // 0: the port of ProxyHost, else the default
    // With a user name the proxy gets Basic authentication.
    std::string ProxyUserName;
    std::string ProxyPassword;
    // Asked many times a second while the transfer runs (the caller's window
    // stays responsive in it); true ends the transfer at once.
    std::function<bool()> Stop;
    // Receives the body as it arrives.
    std::function<void(std::string_view)> Body;
};

// The answer's status line; the body went to the request's `Body`. A
// redirect was followed, so this is the last answer's status.
struct THttpStatus {
    long Code = 0;
    std::string Text; // the reason phrase, empty when the server sent none
};

// A transfer that failed below HTTP: no connection, a time-out, a refused
// certificate. The code is libcurl's; the text says what happened.
class EHttpTransportError : public std::runtime_error {
public:
    EHttpTransportError(int code, const std::string& text) : std::runtime_error(text), Code(code) {}
    int Code;
};

// The request's Stop asked to end the transfer.
class EHttpStopped : public std::runtime_error {
public:
    EHttpStopped() : std::runtime_error("stopped") {}
};

// Fetches the address with GET, following redirects. Raises
// EHttpTransportError, EHttpStopped, or what `Body` raises.
THttpStatus HttpGet(const THttpRequest& request);

} // namespace orv
