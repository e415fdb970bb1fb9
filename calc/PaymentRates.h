#pragma once

#include "foundation/text/FormatSettings.h"

#include <optional>
#include <string>
#include <string_view>

// The currency rates of a calculation, read from the texts of the rate fields.
// A rate of 0 means "not known".
namespace orv {

struct TPaymentRates {
    long double EuroRate = 0;          // roubles for 1 euro
    long double CostRate = 0;          // roubles for 1 unit of the cost currency
    long double TengeRate = 0;         // roubles for 100 tenge
    long double BelarusRoubleRate = 0; // roubles for 1000 Belarusian roubles
    std::string CurrencyCode;
};

struct TRateTexts {
    std::string EuroCourse;
    std::string CostCourse;
    long double CourseQuantity = 1; // the quoted rate is for this many units
    std::string TengeCourse;
    std::string BelarusRoubleCourse;
    std::string CostCurrency; // the chosen currency list text
};

// A number in the locale; failing that, the same text with every character
// that is not a digit turned into the decimal separator; failing that, 0.
long double ReadRateText(std::string_view text, const TFormatSettings& settings);
// The same rule without the last step: nothing when both readings fail.
std::optional<long double> TryReadRateText(std::string_view text, const TFormatSettings& settings);

TPaymentRates ReadPaymentRates(const TRateTexts& texts, const TFormatSettings& settings);

} // namespace orv
