#pragma once

#include <cstdint>
#include <string>

// The programs report system failures with the Windows error code and the
// system's text for it (as "(%d): %s"); host failures are told the same way.
namespace orv {

namespace winerr {
constexpr std::uint32_t Success = 0;
constexpr std::uint32_t FileNotFound = 2;
constexpr std::uint32_t PathNotFound = 3;
constexpr std::uint32_t AccessDenied = 5;
constexpr std::uint32_t InvalidHandle = 6;
constexpr std::uint32_t NotEnoughMemory = 8;
constexpr std::uint32_t SharingViolation = 32;
constexpr std::uint32_t InvalidParameter = 87;
constexpr std::uint32_t DiskFull = 112;
constexpr std::uint32_t AlreadyExists = 183;
constexpr std::uint32_t BadExeFormat = 193;
constexpr std::uint32_t FilenameTooLong = 206;
constexpr std::uint32_t WaitTimeout = 258;
constexpr std::uint32_t NotSupported = 50;
constexpr std::uint32_t IoDevice = 1117;
constexpr std::uint32_t Cancelled = 1223;
constexpr std::uint32_t PrivilegeNotHeld = 1314;
} // namespace winerr

// The Windows code closest to a host errno value; ERROR_IO_DEVICE for the rest.
std::uint32_t WinErrorFromErrno(int errnoValue);

// The system's Russian text for a code, as Windows words it.
std::string WinErrorText(std::uint32_t code);

} // namespace orv
