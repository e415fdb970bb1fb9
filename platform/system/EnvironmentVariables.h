#pragma once

#include <optional>
#include <string>
#include <string_view>

// The process's environment variables, which the programs it starts inherit.
namespace orv {

// Nothing when the variable is not set.
std::optional<std::string> GetEnvironmentVariable(std::string_view name);
// Raises EWinError (invalid parameter) for a name Windows refuses: empty or with "=".
void SetEnvironmentVariable(std::string_view name, std::string_view value);

} // namespace orv
