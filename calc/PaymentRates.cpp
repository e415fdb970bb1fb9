/*
 * Converts the texts of the rate fields into rouble rates. Each text is first read as a number in
 * the locale. If that fails, it is read again with every non-digit character turned into the
 * decimal separator, and failing that it gives 0. The cost rate is then divided by the quoted
 * quantity, so it is a rate per single unit.
 */
#include "calc/PaymentRates.h"

#include "calc/Currencies.h"
#include "foundation/text/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace orv {

std::optional<long double> TryReadRateText(std::string_view text, const TFormatSettings& settings) {
    if (const auto value = TryStrToFloat(text, settings))
        return *value;
    std::string digitsOnly;
    // A byte of the form 10xxxxxx continues a UTF-8 character, so a two-byte Cyrillic letter adds
    // one separator rather than two.
    for (const char ch : text) {
        if (ch >= '0' && ch <= '9')
            digitsOnly += ch;
        else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) // one separator per character
            digitsOnly += settings.DecimalSeparator;
    }
    return TryStrToFloat(digitsOnly, settings);
}

long double ReadRateText(std::string_view text, const TFormatSettings& settings) {
    return TryReadRateText(text, settings).value_or(0);
}

TPaymentRates ReadPaymentRates(const TRateTexts& texts, const TFormatSettings& settings) {
    TPaymentRates rates;
    rates.EuroRate = ReadRateText(texts.EuroCourse, settings);
    // The quantity field cannot go below 1; a smaller value must not divide by zero.
    const long double quantity = std::max(1.0L, std::trunc(texts.CourseQuantity));
    // The quantity is truncated, and anything below 1 becomes 1. For example, a quantity of 100
    // with a cost text read as 250 gives 2.5 per unit, and a quantity of 0.5 counts as 1.
    rates.CostRate = ReadRateText(texts.CostCourse, settings) / quantity;
    rates.TengeRate = ReadRateText(texts.TengeCourse, settings);
    rates.BelarusRoubleRate = ReadRateText(texts.BelarusRoubleCourse, settings);
    rates.CurrencyCode = CurrencyCode(texts.CostCurrency);
    return rates;
}

} // namespace orv
