#include "foundation/core/Errors.h"
#include "fuzz/FuzzCheck.h"
#include "installer/app/channel/RenewCommand.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The command buffer is written by another process, the update service. A
// message in it either reads as two strings that lie inside the buffer or
// fails with a read error; the parameter of a request reads the same way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view buffer(reinterpret_cast<const char*>(data), size);
    try {
        const orv::TRenewCommand command = orv::DecodeRenewCommand(buffer, true);
        orv::fuzz::Require(8 + command.Parameter.size() <= size,
                           "a message reads no more than the buffer holds");
        orv::fuzz::Require(
            orv::DecodeRenewCommand(orv::EncodeRenewCommand(command, true), true).Parameter ==
                command.Parameter,
            "a raw parameter goes back as it came");
        orv::DecodeRenewRequest(command.Parameter);
    } catch (const orv::EReadError&) {
    }
    try {
        orv::DecodeRenewCommand(buffer);
    } catch (const orv::EReadError&) {
    }
    return 0;
}
