#pragma once

#include "installer/app/channel/Event.h"
#include "installer/app/channel/Mutex.h"
#include "installer/app/channel/OrvRenewCommandStream.h"

#include <cstdint>

// The objects of one side of the update service channel: the two events, the
// command lock, the command buffer and the service's liveness lock, all
// opened (client) or all created (server). The server owns the liveness lock
// from its creation until its end, so its death frees it.
namespace orv {

enum class ERenewSide { Client, Server };

class TCreateRenewHelper {
public:
    // `value` is the constant put before (client) or expected in (server) a request.
    TCreateRenewHelper(ERenewSide side, std::uint32_t value);

    TEvent& ServerEvent() { return Server; }
    TEvent& ClientEvent() { return Client; }
    TMutex& CommandLock() { return Lock; }
    TOrvRenewCommandStream& Commands() { return Stream; }
    std::uint32_t Value() const { return Constant; }

    // Client side: false once the service's process is gone.
    bool ServiceAlive();

private:
    std::uint32_t Constant;
    TEvent Server;
    TEvent Client;
    TMutex Lock;
    TMutex ServiceLock;
    TOrvRenewCommandStream Stream;
};

} // namespace orv
