#pragma once

#include "calc/AutoTools.h"

#include <string_view>

namespace orv {

// The state behind the calculator's result cells: the texts shown, the last
// results, and whether a calculation has succeeded. The window, the exports
// and the command line all drive this one model.
class TCalculatorModel {
public:
    explicit TCalculatorModel(TFormatSettings settings) : Settings(std::move(settings)) {}

    // Rows the calculation does not write keep the texts they had. A date
    // before 1 January 2004 raises EOrvError with the message and changes
    // nothing.
    void Calculate(const TCalculationInputs& inputs);

    // Empties the three texts of each row given (the frame does this before a
    // recalculation with changed rates).
    void ClearRows(TPaymentRowSet rows);

    const TAutoPaymentResults& Results() const { return Last.Results; }
    long double DepositRub() const { return Last.DepositRub; }
    std::string_view ParamsClass() const { return Last.ParamsClass; }
    const TPaymentRates& Rates() const { return Last.Rates; }
    const TRowTexts& Row(TPaymentRow row) const { return Texts[RowIndex(row)]; }
    // The rows the last calculation wrote.
    TPaymentRowSet WrittenRows() const { return Last.Written; }
    // True once a calculation has succeeded; the export commands follow it.
    bool Calculated() const { return HasCalculated; }
    const TFormatSettings& FormatSettings() const { return Settings; }

private:
    TFormatSettings Settings;
    TPaymentCalculation Last;
    TPaymentRowTexts Texts;
    bool HasCalculated = false;
};

} // namespace orv
