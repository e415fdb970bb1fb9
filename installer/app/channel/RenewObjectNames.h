#pragma once

#include <string_view>

// The machine-wide names of the update service channel's objects.
namespace orv {

inline constexpr std::string_view kRenewServerEventName = "Global\\OrvRenewServerEvent";
inline constexpr std::string_view kRenewClientEventName = "Global\\OrvRenewClientEvent";
inline constexpr std::string_view kRenewCommandLockName = "Global\\OrvRenewCommand";
inline constexpr std::string_view kRenewCommandBufferName = "Global\\OrvRenewCommandBuffer";
// Owned by the service for as long as it runs: a client that finds it free
// knows that nobody will answer.
inline constexpr std::string_view kRenewServiceLockName = "Global\\OrvRenewServiceAlive";

} // namespace orv
