/*
 * Maps between currency list texts and their three-character codes, matching codes without regard
 * to case.
 */
#include "calc/Currencies.h"

#include "platform/text/TextCase.h"
#include "platform/text/Utf8.h"

namespace orv {

std::string CurrencyCode(std::string_view currencyText) {
    return Utf8FirstChars(currencyText, 3);
}

std::string_view CurrencyTextOfCode(std::string_view code) {
    for (const std::string_view text : kCostCurrencies)
        if (SameText(CurrencyCode(text), code))
            return text;
    return {};
}

} // namespace orv
