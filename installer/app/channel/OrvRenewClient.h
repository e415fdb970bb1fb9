#pragma once

#include "installer/app/channel/CreateRenewHelper.h"

#include <functional>
#include <string>
#include <string_view>

// The client of the update service "OrvRenewService": asks it to run orvsetup
// with a command line and follows that run's progress, file copies and result.
namespace orv {

// Called with the kind and the value of each progress message.
using TRenewProgress = std::function<void(int kind, int value)>;

struct TRenewOutcome {
    bool Success = false;
    std::string Text; // empty on success; else the service's error text, or empty
};

class TOrvRenewClient {
public:
    // Opens the channel's objects; an event or lock that is missing ends
    // silently (EAbort), a missing buffer raises its error.
    TOrvRenewClient();

    // One exchange, under the command lock. A service whose process ends
    // before its answer fails the exchange with a text saying so; a damaged
    // message raises EReadError.
    TRenewOutcome RunSetup(std::string_view programPath, std::string_view commandLine,
                           const TRenewProgress& progress);

private:
    bool WaitForService();
    void AnswerProgress(std::string_view parameter, const TRenewProgress& progress);
    void AnswerCopyFile(std::string_view path);

    TCreateRenewHelper Helper;
};

// True when the service's command buffer exists.
bool OrvRenewServicePresent();

} // namespace orv
