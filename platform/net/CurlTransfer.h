#pragma once

#include <curl/curl.h>
#include <functional>
#include <string>

// What the network clients share of libcurl: the handles they own, the loop
// that runs one transfer, and libcurl's error texts.
namespace orv {

struct TCurlEasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct TCurlMultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct TCurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct TCurlUrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// Runs the easy handle's transfer in the multi handle and returns libcurl's
// result (CURLE_FAILED_INIT when the multi handle fails). `between` is
// called every few milliseconds while the transfer runs; what it raises ends
// the transfer at once, the connection dropped.
CURLcode RunCurlTransfer(CURLM* multi, CURL* easy, const std::function<void()>& between);

// The same on a thread of its own, for protocols whose answers libcurl awaits
// inside its own calls (SMTP after the data and at QUIT), where a callback is
// asked only about once a second. `end` is asked on the calling thread every
// few milliseconds; once it says true, the connection's sockets are shut
// down, which wakes those waits at once, and the transfer ends with
// CURLE_ABORTED_BY_CALLBACK unless it had already finished (`end` is asked
// once before the start too). Sets the easy handle's socket callbacks.
CURLcode RunCurlTransferAside(CURLM* multi, CURL* easy, const std::function<bool()>& end);

// The error text libcurl wrote into the buffer (else its text for the code),
// without the trailing blanks and full stop.
inline std::string CurlErrorText(const char* buffer, CURLcode code) {
    std::string text = buffer[0] != 0 ? buffer : curl_easy_strerror(code);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '.'))
        text.pop_back();
    return text;
}

} // namespace orv
