#include "platform/net/CurlTransfer.h"

#include <optional>

namespace orv {

namespace {

// How often the caller looks at its stop request while nothing happens.
constexpr int kPollMilliseconds = 20;

// An easy handle added to a multi handle, taken out again however the
// transfer ends; taken out before it ends, its connection closes at once.
class TMultiMember {
public:
    TMultiMember(CURLM* multi, CURL* easy) : Multi(multi), Easy(easy) {}
    ~TMultiMember() { curl_multi_remove_handle(Multi, Easy); }
    TMultiMember(const TMultiMember&) = delete;
    TMultiMember& operator=(const TMultiMember&) = delete;

private:
    CURLM* Multi;
    CURL* Easy;
};

} // namespace

CURLcode RunCurlTransfer(CURLM* multi, CURL* easy, const std::function<void()>& between) {
    if (curl_multi_add_handle(multi, easy) != CURLM_OK)
        return CURLE_FAILED_INIT;
    const TMultiMember member(multi, easy);
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            return CURLE_FAILED_INIT;
        int queued = 0;
        std::optional<CURLcode> result;
        while (const CURLMsg* message = curl_multi_info_read(multi, &queued))
            if (message->msg == CURLMSG_DONE)
                result = message->data.result;
        if (result)
            return *result;
        between();
        curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
}

} // namespace orv
