#pragma once

#include <string_view>

namespace orv {

// The unit label beside the truck's mass: the Russian plural form for the
// mass rounded to a whole number ("тонна", "тонны", "тонн").
std::string_view MassUnitText(long double tonnes);

} // namespace orv
