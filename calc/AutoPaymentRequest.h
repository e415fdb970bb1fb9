#pragma once

#include "foundation/text/DateTools.h"

#include <cstdint>

namespace orv {

// What a payment parameter set is created from. Person kind, vehicle kind and
// age category are not here: they choose the class of the set.
struct TAutoPaymentRequest {
    long double CostRub = 0;  // cost value times CostRate
    long double CostEuro = 0; // CostRub / EuroRate; 0 without a euro rate
    bool CustomsUnion = false;
    bool Diesel = false;
    std::int32_t MadeIn = 1; // 0 made in Russia, 1 foreign make
    TDateTime Date = 0;
    long double Power = 0;       // in the power unit
    std::int32_t PowerUnit = 0;  // 0 hp, 1 kW
    long double Volume = 0;      // cm3
    long double TruckWeight = 0; // tonnes, carried for cars too
    std::int32_t Country = 0;    // 0 Russia, 1 Belarus, 2 Kazakhstan
};

} // namespace orv
