#pragma once

#include <string_view>

// The maker's own addresses, which the setup descriptions fall back to.
namespace orv {

inline constexpr std::string_view kMakerTelephone = "Телефон службы поддержки: +7 (495) 123-45-67";
inline constexpr std::string_view kMakerCompany = "ООО «ОРВ»";

} // namespace orv
