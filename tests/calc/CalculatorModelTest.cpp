/*
 * Checks that TCalculatorModel keeps the texts of rows a calculation does not write, never writes
 * the Total rate, and leaves rows and results untouched when a calculation throws. Juridical
 * builds the shared inputs: a juridical person on a 2013 date with a cost of 10000, power 200 and
 * courses of 40 and 32. Each test then changes one field of these inputs.
 */
#include "calc/CalculatorModel.h"

#include "RowTextsPrinter.h"
#include "foundation/core/Errors.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TCalculationInputs Juridical() {
    TCalculationInputs in = DefaultCalculationInputs(EncodeDate(2013, 6, 1));
    in.Person = TPersonKind::Juridical;
    in.Cost = "10000";
    in.Power = "200";
    in.Rates.EuroCourse = "40";
    in.Rates.CostCourse = "32";
    return in;
}

TEST(CalculatorModel, RowsNotWrittenKeepTheirTexts) {
    TCalculatorModel model{TFormatSettings()};
    EXPECT_FALSE(model.Calculated());
    // The first juridical run fills the Excise and VAT rows; their texts are kept to compare
    // against after the physical run.
    model.Calculate(Juridical());
    const TRowTexts excise = model.Row(TPaymentRow::Excise);
    const TRowTexts vat = model.Row(TPaymentRow::Vat);
    ASSERT_FALSE(excise.Rub.empty());

    TCalculationInputs physical = Juridical();
    physical.Person = TPersonKind::Physical;
    // A physical person gets no excise or VAT, so both results drop to zero and Excise leaves
    // WrittenRows. Row still returns the juridical texts, because a run replaces only the rows it
    // writes.
    model.Calculate(physical);
    EXPECT_TRUE(model.Calculated());
    EXPECT_EQ(model.Row(TPaymentRow::Excise), excise);
    EXPECT_EQ(model.Row(TPaymentRow::Vat), vat);
    EXPECT_EQ(model.Results().ExciseRub, 0);
    EXPECT_EQ(model.Results().VatRub, 0);
    EXPECT_FALSE(model.WrittenRows().test(RowIndex(TPaymentRow::Excise)));
    EXPECT_EQ(model.ParamsClass(), "TAutoPaymentParams2");
}

TEST(CalculatorModel, TotalRateIsNeverWrittenAndClearedRowsStayEmptyOnlyWhenRefused) {
    TCalculatorModel model{TFormatSettings()};
    model.Calculate(Juridical());
    EXPECT_EQ(model.Row(TPaymentRow::Total).Rate, "");
    TPaymentRowSet rows;
    rows.set(RowIndex(TPaymentRow::CustomsFee)).set(RowIndex(TPaymentRow::Deposit));
    model.ClearRows(rows);
    EXPECT_EQ(model.Row(TPaymentRow::CustomsFee), TRowTexts{});
    const TRowTexts recycling = model.Row(TPaymentRow::Recycling);
    const long double totalBefore = model.Results().TotalRub;

    TCalculationInputs early = Juridical();
    // A 2003 date is refused with EOrvError. The checks that follow show the failed call wrote
    // nothing: CustomsFee stays cleared, Recycling keeps its text and TotalRub keeps its value.
    early.Date = EncodeDate(2003, 1, 1);
    EXPECT_THROW(model.Calculate(early), EOrvError);
    EXPECT_EQ(model.Row(TPaymentRow::CustomsFee), TRowTexts{});
    EXPECT_EQ(model.Row(TPaymentRow::Recycling), recycling);
    EXPECT_EQ(model.Results().TotalRub, totalBefore);

    // Only a successful run refills a row that ClearRows emptied.
    model.Calculate(Juridical());
    EXPECT_EQ(model.Row(TPaymentRow::CustomsFee).Rate, "1000 РУБ");
}

} // namespace
} // namespace orv
