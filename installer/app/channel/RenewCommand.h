#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The messages of the update service channel. Each one sits at the start of
// the command buffer as two strings, the command and its parameter; a string
// is a 32-bit little-endian byte count and that many bytes of code page 1251
// text. In memory the texts are UTF-8.
namespace orv {

struct TRenewCommand {
    std::string Command;
    std::string Parameter; // UTF-8, or the raw bytes of a request block

    bool operator==(const TRenewCommand&) const = default;
};

// The request that asks the service to run orvsetup, carried as the raw
// parameter of "RunOrvSetup".
struct TRenewRequest {
    std::uint32_t Constant = 0;
    std::string ProgramPath;
    std::string CommandLine;

    bool operator==(const TRenewRequest&) const = default;
};

// The value both sides put before a request; the service acts on nothing else.
inline constexpr std::uint32_t kRenewRequestConstant = 0x4F52564Eu;

inline constexpr std::string_view kRunOrvSetupCommand = "RunOrvSetup";
inline constexpr std::string_view kProgressCommand = "Progress";
inline constexpr std::string_view kCopyFileCommand = "CopyFile";
inline constexpr std::string_view kCopyFileNameCommand = "CopyFileName";
inline constexpr std::string_view kResultCommand = "Result";
inline constexpr std::string_view kErrorCommand = "Error";
inline constexpr std::string_view kSuccessResult = "Success";

// `rawParameter`: the parameter's bytes go as they are (a request block).
std::string EncodeRenewCommand(const TRenewCommand& command, bool rawParameter = false);
// Reads from the start of `buffer`; a length beyond what remains raises EReadError.
TRenewCommand DecodeRenewCommand(std::string_view buffer, bool rawParameter = false);

std::string EncodeRenewRequest(const TRenewRequest& request);
TRenewRequest DecodeRenewRequest(std::string_view block);

} // namespace orv
