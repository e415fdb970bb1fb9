#pragma once

#include "calc/PaymentRates.h"
#include "foundation/text/DateTools.h"

#include <string>
#include <string_view>

// The calculator's rate fields filled from the rates cache, as the frame does
// before it calculates.
namespace orv {

struct TCacheRatesFill {
    // "Курсы валют", or "Курсы валют на " and the date once the euro and the
    // cost currency were found.
    std::string Caption;
    // The rates are of the calculation date.
    bool Matches = false;
    // The first of the euro and the cost currency the cache does not hold.
    std::string MissingCode;
};

// The euro, then the cost currency (with its nominal as the quantity), the
// tenge per 100 and the Belarusian rouble per 1000, each "0.0000". Without
// the euro nothing changes; a rate the cache lacks keeps its text.
TCacheRatesFill FillRatesFromCache(TRateTexts& texts, TDateTime date, TDateTime calculationDate,
                                   std::string_view coursesFolder, const TFormatSettings& settings);

} // namespace orv
