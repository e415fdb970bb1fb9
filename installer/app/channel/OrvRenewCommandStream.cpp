/*
 * Wraps the shared command buffer, which the server creates at kRenewBufferSize and the client
 * opens, and moves one encoded message at a time through its start.
 */
#include "installer/app/channel/OrvRenewCommandStream.h"

#include "foundation/core/Errors.h"
#include "installer/app/channel/RenewObjectNames.h"

namespace orv {

TOrvRenewCommandStream::TOrvRenewCommandStream(bool create)
    : TSharedMemoryStream(create ? TSharedMem::Create(kRenewCommandBufferName, kRenewBufferSize)
                                 : TSharedMem::Open(kRenewCommandBufferName)) {}

void TOrvRenewCommandStream::WriteCommand(const TRenewCommand& command, bool rawParameter) {
    const std::string bytes = EncodeRenewCommand(command, rawParameter);
    // This is checked before seeking, so a refused message leaves the previous one intact in the
    // buffer.
    if (bytes.size() > Size())
        throw EOrvError("Команда службы обновления длиннее буфера обмена: " + command.Command);
    Seek(0);
    Write(bytes);
}

TRenewCommand TOrvRenewCommandStream::ReadCommand(bool rawParameter) const {
    return DecodeRenewCommand(Bytes(), rawParameter);
}

} // namespace orv
