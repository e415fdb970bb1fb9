#include "orvauto/export/MassUnit.h"

#include <cmath>

namespace orv {

std::string_view MassUnitText(long double tonnes) {
    // Rounded as the calculator always did: halves to the even number.
    const long double whole = std::nearbyint(std::fabs(tonnes));
    const auto last = static_cast<int>(std::fmod(whole, 10.0L));
    if (whole == 1 || (whole > 19 && last == 1))
        return "тонна";
    if ((whole >= 2 && whole <= 4) || (whole > 19 && last >= 2 && last <= 4))
        return "тонны";
    return "тонн";
}

} // namespace orv
