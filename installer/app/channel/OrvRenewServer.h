#pragma once

#include "installer/app/channel/CreateRenewHelper.h"

#include <optional>
#include <string>
#include <string_view>

// The service's side of the channel, as a service built on these objects
// works it: it creates the objects, takes one request at a time and answers
// with progress, file requests and the result.
namespace orv {

class TOrvRenewServer {
public:
    TOrvRenewServer();

    // The next request; nothing after the time-out (negative: without limit).
    // A request without the agreed constant raises EReadError.
    std::optional<TRenewRequest> WaitRequest(int timeoutMs);

    // Each waits for the client's acknowledgement.
    void SendProgress(int kind, int value);
    // The path of the client's copy, empty when it has none.
    std::string SendCopyFile(std::string_view path);
    // These end the exchange.
    void SendResult(std::string_view result);
    void SendError(std::string_view text);

    // Any message, for a client to answer or refuse.
    void Send(std::string_view command, std::string_view parameter);
    // The client's acknowledgement; false after the time-out (negative: without limit).
    bool WaitForClient(int timeoutMs) { return Helper.ServerEvent().Wait(timeoutMs); }
    // Tells the client that the buffer holds something for it.
    void SignalClient() { Helper.ClientEvent().Signal(); }
    TOrvRenewCommandStream& Commands() { return Helper.Commands(); }

private:
    TCreateRenewHelper Helper;
};

} // namespace orv
