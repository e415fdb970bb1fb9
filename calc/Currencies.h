#pragma once

#include <array>
#include <string>
#include <string_view>

// The cost currencies offered by the calculator: code, blank, hyphen, blank,
// name. Some texts end in a blank, and the stored setting keeps it.
namespace orv {

inline constexpr std::array<std::string_view, 18> kCostCurrencies = {
    "AUD - Австралийские доллары", "GBP - Английские фунты стерлингов",
    "BYR - Белорусские рубли",     "DKK - Датские кроны ",
    "USD - Доллары США",           "EUR - ЕВРО",
    "ISK - Исландские кроны",      "KZT - Казахские тенге",
    "CAD - Канадские доллары",     "NOK - Норвежские кроны",
    "RUR - Российские рубли",      "XDR - СДР",
    "SGD - Сингапурские доллары",  "TRL - Турецкие лиры",
    "UAH - Украинские гривны",     "SEK - Шведские кроны ",
    "CHF - Швейцарский франки ",   "JPY - Японские иены ",
};

inline constexpr std::string_view kDefaultCostCurrency = "USD - Доллары США";

// The first three characters of a currency text.
std::string CurrencyCode(std::string_view currencyText);

// The list text whose code is `code` (case-insensitive); empty when none.
std::string_view CurrencyTextOfCode(std::string_view code);

} // namespace orv
