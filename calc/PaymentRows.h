#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <string>

// The result rows of the calculator, each with its rate text and its amounts
// in roubles and in the cost currency.
namespace orv {

enum class TPaymentRow {
    CustomsFee,        // "Сбор за таможенное оформление"
    SingleCustomsRate, // "Единая таможенная ставка" (physical person)
    Excise,            // "Акциз"
    CustomsDuty,       // "Таможенная пошлина" (juridical person)
    Vat,               // "НДС"
    Total,             // "Всего"
    Recycling,         // "Утилизационный сбор"
    Deposit,           // "Депозит"
    CostWithoutCustoms, // "Стоимость без таможенного оформления" (no rate)
    CostWithCustoms, // "Стоимость с таможенным оформлением" (no rate)
};

inline constexpr std::size_t kPaymentRowCount = 10;

inline constexpr std::array<const char*, kPaymentRowCount> kPaymentRowTitles = {
    "Сбор за таможенное оформление",
    "Единая таможенная ставка",
    "Акциз",
    "Таможенная пошлина",
    "НДС",
    "Всего",
    "Утилизационный сбор",
    "Депозит",
    "Стоимость без таможенного оформления",
    "Стоимость с таможенным оформлением",
};

struct TRowTexts {
    std::string Rate;
    std::string Rub;
    std::string Val;
    bool operator==(const TRowTexts&) const = default;
};

using TPaymentRowTexts = std::array<TRowTexts, kPaymentRowCount>;
using TPaymentRowSet = std::bitset<kPaymentRowCount>;

constexpr std::size_t RowIndex(TPaymentRow row) {
    return static_cast<std::size_t>(row);
}

} // namespace orv
