/*
 * Turns a finished calculator model into the two reports orvcalc prints: a text table with aligned
 * columns, and a JSON object holding the raw amounts, the params class and the row texts. Both
 * reports go through the model's WrittenRows bitset. Rows the calculation did not write are left
 * out of the text table and become null in the JSON report. JsonString and JsonNumber do all the
 * escaping and number formatting, both for the JSON report and for CalcJsonError.
 */
#include "tools/orvcalc/CalcReport.h"

#include "platform/text/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace orv {

namespace {

// The duty of a physical person is written in the SingleCustomsRate row, and every other person
// kind's duty in CustomsDuty, so the JSON "duty" key reads whichever row applies to the inputs.
TPaymentRow DutyRow(const TCalculationInputs& inputs) {
    return inputs.Person == TPersonKind::Physical ? TPaymentRow::SingleCustomsRate
                                                  : TPaymentRow::CustomsDuty;
}

} // namespace

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// Seventeen significant digits bring a double back exactly.
std::string JsonNumber(long double value) {
    // The value is narrowed to double before formatting. Infinity and NaN have no JSON form, so
    // they are written as null.
    const auto number = static_cast<double>(value);
    if (!std::isfinite(number))
        return "null";
    char text[32];
    // The longest %.17g output, such as -1.2345678901234567e+308, is 24 characters, which fits the
    // 32-byte buffer.
    std::snprintf(text, sizeof text, "%.17g", number);
    return text;
}

std::string CalcTextReport(const TCalculatorModel& model, const TCalculationInputs& inputs) {
    // The header texts are looked up in tables indexed by the enum values of the inputs, and Truck
    // picks index 1 or 0 of the vehicle texts. Each enum value must stay within its table.
    std::string out = "Расчет для " +
                      std::string(kCountryTexts[static_cast<std::size_t>(inputs.Country)]) +
                      " на " + FormatDateDMY(inputs.Date, '.') + ": " +
                      std::string(kPersonKindTexts[static_cast<std::size_t>(inputs.Person)]) +
                      ", " + std::string(kVehicleKindTexts[inputs.Truck ? 1 : 0]) + ", " +
                      std::string(kAutoAgeTexts[static_cast<std::size_t>(inputs.Age)]) + "\n\n";

    std::vector<std::array<std::string, 4>> lines;
    // The first line is the column header, with an empty cell over the titles.
    lines.push_back({"", "Ставка", "Рубли", "Валюта"});
    for (std::size_t i = 0; i < kPaymentRowCount; ++i) {
        if (!model.WrittenRows().test(i))
            continue;
        const TRowTexts& texts = model.Row(static_cast<TPaymentRow>(i));
        lines.push_back({kPaymentRowTitles[i], texts.Rate, texts.Rub, texts.Val});
    }
    // Column widths come from Utf8Length rather than the string's byte size, so multi-byte text
    // such as the Cyrillic titles lines up.
    std::array<std::size_t, 4> widths{};
    for (const auto& line : lines)
        for (std::size_t column = 0; column < widths.size(); ++column)
            widths[column] = std::max(widths[column], Utf8Length(line[column]));
    // The title column is padded on the right and the three value columns on the left, with two
    // spaces between columns.
    for (const auto& line : lines) {
        std::string text = PadRight(line[0], widths[0]);
        for (std::size_t column = 1; column < line.size(); ++column)
            text += "  " + PadLeft(line[column], widths[column]);
        out += text + "\n";
    }
    return out;
}

std::string CalcJsonReport(const TCalculatorModel& model, const TCalculationInputs& inputs) {
    const TAutoPaymentResults& r = model.Results();
    const std::pair<const char*, long double> amounts[] = {
        {"CostValue", r.CostValue},
        {"CostRub", r.CostRub},
        {"CostEuro", r.CostEuro},
        {"FeeRub", r.FeeRub},
        {"FeeVal", r.FeeVal},
        {"DutyRub", r.DutyRub},
        {"DutyVal", r.DutyVal},
        {"ExciseRub", r.ExciseRub},
        {"ExciseVal", r.ExciseVal},
        {"VatRub", r.VatRub},
        {"VatVal", r.VatVal},
        {"TotalRub", r.TotalRub},
        {"TotalVal", r.TotalVal},
        {"RecyclingRub", r.RecyclingRub},
        {"RecyclingVal", r.RecyclingVal},
        {"DepositRub", model.DepositRub()},
    };
    std::string out = "{\n";
    // Every amount is followed by a comma, which is valid because "class" and "rows" always come
    // after the amounts.
    for (const auto& [name, value] : amounts)
        out += "  " + JsonString(name) + ": " + JsonNumber(value) + ",\n";
    out += "  \"class\": " + JsonString(model.ParamsClass()) + ",\n  \"rows\": {\n";

    // Gives null for a row the model did not write. Otherwise it gives [rate, rub, val], or [rub,
    // val] when withRate is false.
    const auto row = [&](TPaymentRow which, bool withRate) {
        if (!model.WrittenRows().test(RowIndex(which)))
            return std::string("null");
        const TRowTexts& texts = model.Row(which);
        std::string array = "[";
        if (withRate)
            array += JsonString(texts.Rate) + ", ";
        return array + JsonString(texts.Rub) + ", " + JsonString(texts.Val) + "]";
    };
    const std::pair<const char*, std::string> rows[] = {
        {"fee", row(TPaymentRow::CustomsFee, true)},
        {"duty", row(DutyRow(inputs), true)},
        {"excise", row(TPaymentRow::Excise, true)},
        {"vat", row(TPaymentRow::Vat, true)},
        {"total", row(TPaymentRow::Total, true)},
        {"recycling", row(TPaymentRow::Recycling, true)},
        {"deposit", row(TPaymentRow::Deposit, true)},
        {"costWithout", row(TPaymentRow::CostWithoutCustoms, false)},
        {"costWith", row(TPaymentRow::CostWithCustoms, false)},
    };
    // A comma follows every entry except the last, so the nested object stays valid JSON.
    for (std::size_t i = 0; i < std::size(rows); ++i)
        out += "    " + JsonString(rows[i].first) + ": " + rows[i].second +
               (i + 1 < std::size(rows) ? ",\n" : "\n");
    return out + "  }\n}\n";
}

std::string CalcJsonError(const std::string& message) {
    return "{\"error\": " + JsonString(message) + "}\n";
}

} // namespace orv
