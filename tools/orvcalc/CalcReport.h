#pragma once

#include "calc/CalculatorModel.h"

#include <string>
#include <string_view>

// What orvcalc prints for a finished calculation.
namespace orv {

// The rows the calculation wrote as a table: title, rate, roubles, currency.
std::string CalcTextReport(const TCalculatorModel& model, const TCalculationInputs& inputs);

// One JSON object with the amounts, the class and the row texts; rows the
// calculation did not write are null.
std::string CalcJsonReport(const TCalculatorModel& model, const TCalculationInputs& inputs);

std::string CalcJsonError(const std::string& message);

// A JSON string of UTF-8 text; a JSON number (null when not finite).
std::string JsonString(std::string_view text);
std::string JsonNumber(long double value);

} // namespace orv
