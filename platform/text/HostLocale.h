#pragma once

#include <string>

namespace orv {

struct THostNumberSeparators {
    std::string Decimal;   // never empty
    std::string Thousands; // empty when the locale groups no digits
};

// The separators of the numeric locale that the environment names (LC_ALL,
// LC_NUMERIC, LANG), read without changing the process's own locale.
THostNumberSeparators HostNumberSeparators();

} // namespace orv
