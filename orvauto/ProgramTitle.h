#pragma once

#include <string_view>

namespace orv {

// The calculator's title: its window's, the exports' and the tray's.
inline constexpr std::string_view kProgramTitle = "ОРВ Авто";

} // namespace orv
