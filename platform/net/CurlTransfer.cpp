#include "platform/net/CurlTransfer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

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

// The sockets of a transfer, shut down from another thread. libcurl opens
// and closes them through here, so a shutdown never meets a descriptor that
// was closed and given to someone else.
class TTransferSockets {
public:
    static curl_socket_t Open(void* user, curlsocktype, curl_sockaddr* address) {
        auto& sockets = *static_cast<TTransferSockets*>(user);
        const std::lock_guard lock(sockets.Mutex);
        if (sockets.Ended)
            return CURL_SOCKET_BAD;
        const int socket =
            ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (socket >= 0)
            sockets.Sockets.insert(socket);
        return socket >= 0 ? socket : CURL_SOCKET_BAD;
    }
    static int Close(void* user, curl_socket_t socket) {
        auto& sockets = *static_cast<TTransferSockets*>(user);
        const std::lock_guard lock(sockets.Mutex);
        sockets.Sockets.erase(socket);
        return ::close(socket);
    }
    void ShutDown() {
        const std::lock_guard lock(Mutex);
        Ended = true;
        for (const int socket : Sockets)
            ::shutdown(socket, SHUT_RDWR);
    }

private:
    std::mutex Mutex;
    std::set<int> Sockets;
    bool Ended = false;
};

struct TTransferEnded {};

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

CURLcode RunCurlTransferAside(CURLM* multi, CURL* easy, const std::function<bool()>& end) {
    TTransferSockets sockets;
    if (curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &TTransferSockets::Open) != CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &sockets) != CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &TTransferSockets::Close) != CURLE_OK ||
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, &sockets) != CURLE_OK)
        return CURLE_FAILED_INIT;

    // A stop asked before the start sends nothing at all.
    if (end())
        return CURLE_ABORTED_BY_CALLBACK;
    std::mutex mutex;
    std::condition_variable finished;
    std::optional<CURLcode> result;
    std::atomic<bool> ended = false;
    std::thread worker([&] {
        CURLcode code = CURLE_ABORTED_BY_CALLBACK;
        try {
            code = RunCurlTransfer(multi, easy, [&ended] {
                if (ended)
                    throw TTransferEnded();
            });
        } catch (const TTransferEnded&) {
        }
        const std::lock_guard lock(mutex);
        result = code;
        finished.notify_one();
    });
    // However this thread leaves (`end` may raise), the worker ends first.
    struct TJoin {
        std::thread& Worker;
        std::atomic<bool>& Ended;
        TTransferSockets& Sockets;
        ~TJoin() {
            if (!Ended.exchange(true))
                Sockets.ShutDown();
            Worker.join();
        }
    } join{worker, ended, sockets};

    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, std::chrono::milliseconds(kPollMilliseconds),
                              [&result] { return result.has_value(); })) {
        lock.unlock();
        if (!ended && end()) {
            ended = true;
            sockets.ShutDown();
        }
        lock.lock();
    }
    const CURLcode code = *result;
    lock.unlock();
    return code != CURLE_OK && ended ? CURLE_ABORTED_BY_CALLBACK : code;
}

} // namespace orv
