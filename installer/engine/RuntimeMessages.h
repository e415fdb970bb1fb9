#pragma once

#include <string_view>

namespace orv {

// The language section that holds the engine's numbered messages.
constexpr std::string_view kRuntimeMessages = "Runtime messages";

} // namespace orv
