/*
 * Creates (server) or opens (client) every object of one channel side in one constructor. The
 * server must own the liveness lock at once, or another service already runs on these objects; a
 * client probes that same lock to learn whether the service is alive.
 */
#include "installer/app/channel/CreateRenewHelper.h"

#include "foundation/core/Errors.h"
#include "installer/app/channel/RenewObjectNames.h"

namespace orv {
namespace {

TEvent MakeEvent(ERenewSide side, std::string_view name) {
    return side == ERenewSide::Server ? TEvent::Create(name) : TEvent::Open(name);
}

} // namespace

TCreateRenewHelper::TCreateRenewHelper(ERenewSide side, std::uint32_t value)
    : Constant(value), Server(MakeEvent(side, kRenewServerEventName)),
      Client(MakeEvent(side, kRenewClientEventName)),
      Lock(side == ERenewSide::Server ? TMutex::Create(kRenewCommandLockName, false)
                                      : TMutex::Open(kRenewCommandLockName)),
      ServiceLock(side == ERenewSide::Server ? TMutex::Create(kRenewServiceLockName, false)
                                             : TMutex::Open(kRenewServiceLockName)),
      Stream(side == ERenewSide::Server) {
    // A second service on the same objects would answer the same requests.
    if (side == ERenewSide::Server && !ServiceLock.Acquire(0))
        throw EAbort();
}

bool TCreateRenewHelper::ServiceAlive() {
    // Owning it at once, an abandoned lock included, means no live server holds it; it is released
    // so the client does not keep it.
    if (!ServiceLock.Acquire(0))
        return true;
    ServiceLock.Release();
    return false;
}

} // namespace orv
