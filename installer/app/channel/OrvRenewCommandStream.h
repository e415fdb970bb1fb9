#pragma once

#include "installer/app/channel/RenewCommand.h"
#include "installer/app/channel/SharedMemoryStream.h"

#include <cstddef>

// The command buffer "OrvRenewCommandBuffer" shared with the update service.
// Every message is written and read at offset 0.
namespace orv {

inline constexpr std::size_t kRenewBufferSize = 65536;

class TOrvRenewCommandStream : public TSharedMemoryStream {
public:
    // Opens the buffer (client) or creates it (server).
    explicit TOrvRenewCommandStream(bool create);

    // A message longer than the buffer would reach the other side cut off, so
    // it is refused instead.
    void WriteCommand(const TRenewCommand& command, bool rawParameter = false);
    TRenewCommand ReadCommand(bool rawParameter = false) const;
};

} // namespace orv
