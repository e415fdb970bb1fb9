#pragma once

#include "calc/AutoEnums.h"
#include "calc/PaymentRates.h"
#include "foundation/text/DateTools.h"

#include <string>

namespace orv {

// What the calculator frame holds when a calculation starts: the choices, the
// texts of its number fields and the rate texts.
struct TCalculationInputs {
    TDateTime Date = 0;
    TCountry Country = TCountry::Russia;
    TPersonKind Person = TPersonKind::Physical;
    bool Truck = false;
    TAutoAge Age = TAutoAge::From3To5;
    bool CustomsUnion = true;
    std::string Cost = "0";
    std::string Volume = "2000";
    std::string Power = "100";
    TPowerUnit PowerUnit = TPowerUnit::HorsePower;
    TEngineType Engine = TEngineType::Petrol;
    TMadeIn MadeIn = TMadeIn::Foreign;
    std::string TruckWeight = "7";
    TRateTexts Rates;
};

// The frame's first start: today, Russia, car, physical person, USD.
TCalculationInputs DefaultCalculationInputs(TDateTime today);

} // namespace orv
