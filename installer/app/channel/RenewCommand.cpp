/*
 * Converts channel messages and requests between UTF-8 strings and the buffer's Cp1251 layout. A
 * message is two strings; a request is a 32-bit constant followed by two strings, each read in the
 * order written.
 */
#include "installer/app/channel/RenewCommand.h"

#include "foundation/core/StreamHelper.h"
#include "platform/text/CodePage1251.h"

namespace orv {

std::string EncodeRenewCommand(const TRenewCommand& command, bool rawParameter) {
    TStreamWriter writer;
    writer.WriteString(Utf8ToCp1251(command.Command));
    // A raw parameter is stored byte for byte, so an already encoded request block passes through
    // unchanged.
    writer.WriteString(rawParameter ? command.Parameter : Utf8ToCp1251(command.Parameter));
    return writer.Release();
}

TRenewCommand DecodeRenewCommand(std::string_view buffer, bool rawParameter) {
    TStreamReader reader(buffer);
    TRenewCommand command;
    command.Command = Cp1251ToUtf8(reader.ReadString());
    command.Parameter = rawParameter ? reader.ReadString() : Cp1251ToUtf8(reader.ReadString());
    return command;
}

std::string EncodeRenewRequest(const TRenewRequest& request) {
    TStreamWriter writer;
    writer.WriteUInt32(request.Constant);
    writer.WriteString(Utf8ToCp1251(request.ProgramPath));
    writer.WriteString(Utf8ToCp1251(request.CommandLine));
    return writer.Release();
}

TRenewRequest DecodeRenewRequest(std::string_view block) {
    TStreamReader reader(block);
    TRenewRequest request;
    request.Constant = reader.ReadUInt32();
    request.ProgramPath = Cp1251ToUtf8(reader.ReadString());
    request.CommandLine = Cp1251ToUtf8(reader.ReadString());
    return request;
}

} // namespace orv
