#pragma once

#include "calc/AutoPaymentResults.h"
#include "calc/CalculationInputs.h"
#include "calc/PaymentRates.h"
#include "calc/PaymentRows.h"
#include "foundation/text/FormatSettings.h"

#include <string>

// The payment calculation: from the frame's inputs and rates to the payment
// results and the texts of the result rows.
namespace orv {

inline constexpr const char* kDateTooEarlyMessage =
    "Дата расчета должна быть больше 1 января 2004 года.";

struct TPaymentCalculation {
    TAutoPaymentResults Results;
    long double DepositRub = 0; // shown beside the results, part of no total
    std::string ParamsClass;
    TPaymentRates Rates;
    // Texts of the rows in Written; the other rows are not the calculation's
    // to change. The total row's rate and the cost rows' rates are never set.
    TPaymentRowTexts Texts;
    TPaymentRowSet Written;
};

// Raises EOrvError with kDateTooEarlyMessage for a date before 1 January 2004.
TPaymentCalculation CalculatePayments(const TCalculationInputs& inputs,
                                      const TFormatSettings& settings);

// False for the rows whose rate cell the calculation never writes.
bool RowHasRate(TPaymentRow row);

} // namespace orv
