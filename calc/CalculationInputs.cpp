/*
 * Builds the frame's first inputs from the member defaults, setting today's date and the default
 * cost currency.
 */
#include "calc/CalculationInputs.h"

#include "calc/Currencies.h"

namespace orv {

TCalculationInputs DefaultCalculationInputs(TDateTime today) {
    TCalculationInputs inputs;
    inputs.Date = today;
    inputs.Rates.CostCurrency = kDefaultCostCurrency;
    return inputs;
}

} // namespace orv
