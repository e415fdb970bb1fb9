#pragma once

#include "calc/AutoPaymentRequest.h"

// The bands that the payment rules share. An upper limit belongs to its band.
namespace orv {

// 0 up to 90 hp (67.5 kW), 1 up to 150 hp (112.5 kW), 2 above.
int PowerBand(const TAutoPaymentRequest& request);
// As PowerBand with a fourth band: 2 up to 200 hp (150 kW), 3 above.
int PowerBand4(const TAutoPaymentRequest& request);
// 0..5: up to 1000, 1500, 1800, 2300, 3000 cm3, above.
int PetrolVolumeBand(long double volume);
// 0..2: up to 1500, 2500 cm3, above.
int DieselVolumeBand(long double volume);

// The excise period of a date: 0 before 2008, 1 during 2008, ..., 6 from 2013 on.
int ExcisePeriod(TDateTime date);

int CustomsFeeOfCost(long double costRub);

} // namespace orv
