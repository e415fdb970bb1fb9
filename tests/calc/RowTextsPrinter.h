#pragma once

#include "calc/PaymentRows.h"

#include <ostream>

namespace orv {

// Readable failure messages for row texts.
inline void PrintTo(const TRowTexts& texts, std::ostream* out) {
    *out << "{\"" << texts.Rate << "\", \"" << texts.Rub << "\", \"" << texts.Val << "\"}";
}

} // namespace orv
