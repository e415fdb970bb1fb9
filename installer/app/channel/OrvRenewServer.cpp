/*
 * Serves requests over the channel. WaitRequest waits on the server event and reads the raw
 * request, and each Send writes a message and signals the client event. Progress and copy-file
 * messages block until the client acknowledges on the server event; result and error do not wait,
 * since they end the exchange.
 */
#include "installer/app/channel/OrvRenewServer.h"

#include "foundation/core/Errors.h"

namespace orv {

TOrvRenewServer::TOrvRenewServer() : Helper(ERenewSide::Server, kRenewRequestConstant) {}

std::optional<TRenewRequest> TOrvRenewServer::WaitRequest(int timeoutMs) {
    if (!Helper.ServerEvent().Wait(timeoutMs))
        return std::nullopt;
    const TRenewCommand message = Helper.Commands().ReadCommand(true);
    // Anything but the run request, or a constant other than the agreed one, counts as a damaged
    // buffer.
    if (message.Command != kRunOrvSetupCommand)
        throw EReadError();
    TRenewRequest request = DecodeRenewRequest(message.Parameter);
    if (request.Constant != Helper.Value())
        throw EReadError();
    return request;
}

void TOrvRenewServer::Send(std::string_view command, std::string_view parameter) {
    Helper.Commands().WriteCommand({std::string(command), std::string(parameter)});
    SignalClient();
}

void TOrvRenewServer::SendProgress(int kind, int value) {
    Send(kProgressCommand, std::to_string(kind) + "," + std::to_string(value));
    WaitForClient(-1);
}

std::string TOrvRenewServer::SendCopyFile(std::string_view path) {
    Send(kCopyFileCommand, path);
    WaitForClient(-1);
    const TRenewCommand reply = Helper.Commands().ReadCommand();
    if (reply.Command != kCopyFileNameCommand)
        throw EReadError();
    return reply.Parameter;
}

void TOrvRenewServer::SendResult(std::string_view result) {
    Send(kResultCommand, result);
}

void TOrvRenewServer::SendError(std::string_view text) {
    Send(kErrorCommand, text);
}

} // namespace orv
