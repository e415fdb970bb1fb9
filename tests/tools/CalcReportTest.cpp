/*
 * Tests the JSON and text reports built from a calculated model. Both tests calculate the same
 * default inputs with a cost of 10000, a cost rate of 30.5 and a euro rate of 40. The JSON test
 * uses a physical person and the text test a juridical one. Each test looks for expected pieces in
 * the output rather than comparing it whole.
 */
#include "tools/orvcalc/CalcReport.h"

#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Default inputs for a fixed date, with the person given by the caller and cost and rates set as
// texts.
TCalculationInputs Inputs(TPersonKind person) {
    TCalculationInputs in = DefaultCalculationInputs(EncodeDate(2013, 3, 15));
    in.Person = person;
    in.Cost = "10000";
    in.Rates.EuroCourse = "40";
    in.Rates.CostCourse = "30.5";
    return in;
}

TEST(CalcReport, JsonHoldsAmountsClassAndRows) {
    const TCalculationInputs in = Inputs(TPersonKind::Physical);
    TCalculatorModel model{TFormatSettings()};
    model.Calculate(in);
    const std::string json = CalcJsonReport(model, in);
    // 10000 at 30.5 gives 305000 roubles, and 305000 / 40 gives the 7625 euros checked next.
    EXPECT_NE(json.find("\"CostRub\": 305000,"), std::string::npos) << json;
    // A double comes back exactly from its 17 digits.
    EXPECT_NE(json.find("\"CostEuro\": 7625,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"FeeVal\": 32.786885245901637,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"class\": \"TAutoPaymentParams2\""), std::string::npos);
    EXPECT_NE(json.find("\"fee\": [\"1000 РУБ\", \"1000.00 РУБ\", \"32.79 USD\"]"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"excise\": null"), std::string::npos);
    EXPECT_NE(json.find("\"vat\": null"), std::string::npos);
    EXPECT_NE(json.find("\"costWith\": [\""), std::string::npos);
    EXPECT_EQ(CalcJsonError("a \"b\"\n"), "{\"error\": \"a \\\"b\\\"\\u000a\"}\n");
}

TEST(CalcReport, TextTableListsTheWrittenRowsAligned) {
    const TCalculationInputs in = Inputs(TPersonKind::Juridical);
    TCalculatorModel model{TFormatSettings()};
    model.Calculate(in);
    const std::string text = CalcTextReport(model, in);
    EXPECT_NE(text.find("Юридическое лицо"), std::string::npos);
    for (const char* title : {"Акциз", "Таможенная пошлина", "НДС", "Всего", "Депозит"})
        EXPECT_NE(text.find(title), std::string::npos) << title;
    // For a juridical person the report lists excise, duty and VAT rows, and no single-rate row.
    EXPECT_EQ(text.find("Единая таможенная ставка"), std::string::npos);
    // Every table line has the same width in characters.
    std::size_t width = 0;
    // Table lines begin after the first blank line. Widths are counted in UTF-8 characters,
    // because each Cyrillic letter takes two bytes and a byte count would differ between rows.
    std::size_t start = text.find("\n\n") + 2;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::size_t length = Utf8Length(std::string_view(text).substr(start, end - start));
        if (width == 0)
            width = length;
        EXPECT_EQ(length, width);
    }
}

} // namespace
} // namespace orv
