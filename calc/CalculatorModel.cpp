/*
 * Copies a fresh calculation's written row texts into the shown texts and keeps the calculation as
 * the last one.
 */
#include "calc/CalculatorModel.h"

namespace orv {

void TCalculatorModel::Calculate(const TCalculationInputs& inputs) {
    TPaymentCalculation calculation = CalculatePayments(inputs, Settings);
    for (std::size_t i = 0; i < kPaymentRowCount; ++i) {
        if (!calculation.Written.test(i))
            continue;
        TRowTexts& shown = Texts[i];
        const TRowTexts& computed = calculation.Texts[i];
        // The rate text is copied only for rows that have a rate, so the other rows keep their own
        // rate text.
        if (RowHasRate(static_cast<TPaymentRow>(i)))
            shown.Rate = computed.Rate;
        shown.Rub = computed.Rub;
        shown.Val = computed.Val;
    }
    // The model state changes only after CalculatePayments returns, so an exception from it leaves
    // the model untouched.
    Last = std::move(calculation);
    HasCalculated = true;
}

void TCalculatorModel::ClearRows(TPaymentRowSet rows) {
    for (std::size_t i = 0; i < kPaymentRowCount; ++i)
        if (rows.test(i))
            Texts[i] = TRowTexts{};
}

} // namespace orv
