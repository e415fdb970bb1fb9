#pragma once

namespace orv {

// One calculation's amounts, each in roubles ("Rub") and in the cost
// currency ("Val"), unrounded.
struct TAutoPaymentResults {
    long double CostValue = 0;
    long double CostRub = 0;
    long double CostEuro = 0;
    long double FeeRub = 0;
    long double FeeVal = 0;
    long double DutyRub = 0;
    long double DutyVal = 0;
    long double ExciseRub = 0;
    long double ExciseVal = 0;
    long double VatRub = 0;
    long double VatVal = 0;
    long double TotalRub = 0;
    long double TotalVal = 0;
    long double RecyclingRub = 0;
    long double RecyclingVal = 0;
};

} // namespace orv
