/*
 * Checks CalculatePayments end to end under the Russian format settings. Each test builds inputs
 * from the 1 June 2013 defaults and changes only the fields under test. It then compares the
 * numeric results and the three texts of chosen rows: rate, rouble amount and currency amount.
 * Written records which rows the calculation touched, so a written row with empty texts differs
 * from one left alone.
 */
#include "calc/AutoTools.h"

#include "RowTextsPrinter.h"
#include "foundation/core/Errors.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

const TFormatSettings kRussian = TFormatSettings::Russian();
constexpr const char* kNbsp = "\u00A0";

// The code before the dash is what the currency column prints, so EUR or RUR ends every Val text
// below.
TCalculationInputs Inputs(const char* currency = "EUR - ЕВРО") {
    TCalculationInputs inputs = DefaultCalculationInputs(EncodeDate(2013, 6, 1));
    inputs.Rates.CostCurrency = currency;
    return inputs;
}

const TRowTexts& Row(const TPaymentCalculation& c, TPaymentRow row) {
    return c.Texts[RowIndex(row)];
}

std::string Sp(std::string_view text) {
    // Lets expectations use a plain blank where the Russian locale groups digits.
    std::string out;
    for (char ch : text)
        if (ch == '_')
            out += kNbsp;
        else
            out += ch;
    return out;
}

// Cost 10000 EUR at 100 is 1 000 000 roubles, and the charge is the per-cm3 minimum, 3,5 x 2000 =
// 7000 EUR = 700 000 roubles. CostWithoutCustoms adds the 2000-rouble recycling to the cost.
// CostWithCustoms adds the 702 000 total on top, giving 1 704 000.
TEST(AutoTools, PhysicalNewForeignCarPaysTheMinimumByVolume) {
    TCalculationInputs in = Inputs();
    in.Age = TAutoAge::Under3;
    in.Cost = "10000";
    in.Rates.EuroCourse = "100";
    in.Rates.CostCourse = "100";
    const TPaymentCalculation c = CalculatePayments(in, kRussian);
    EXPECT_EQ(c.ParamsClass, "TAutoPaymentParams1");
    EXPECT_EQ(c.Results.DutyRub, 700000);
    EXPECT_EQ(c.Results.DutyVal, 7000);
    EXPECT_EQ(Row(c, TPaymentRow::SingleCustomsRate),
              (TRowTexts{"3,5 ЕВРО/СМ3", Sp("700_000,00 РУБ"), Sp("7_000,00 EUR")}));
    EXPECT_EQ(Row(c, TPaymentRow::CustomsFee),
              (TRowTexts{"2000 РУБ", Sp("2_000,00 РУБ"), "20,00 EUR"}));
    EXPECT_EQ(Row(c, TPaymentRow::Total),
              (TRowTexts{"", Sp("702_000,00 РУБ"), Sp("7_020,00 EUR")}));
    EXPECT_EQ(Row(c, TPaymentRow::Recycling),
              (TRowTexts{Sp("20_000 РУБ. * 0,1"), Sp("2_000,00 РУБ"), "20,00 EUR"}));
    EXPECT_EQ(Row(c, TPaymentRow::CostWithoutCustoms),
              (TRowTexts{"", Sp("1_002_000,00 РУБ"), Sp("10_020,00 EUR")}));
    EXPECT_EQ(Row(c, TPaymentRow::CostWithCustoms),
              (TRowTexts{"", Sp("1_704_000,00 РУБ"), Sp("17_040,00 EUR")}));
    // Recycling and deposit are no part of the total.
    EXPECT_EQ(c.Results.TotalRub, 702000);
    EXPECT_EQ(Row(c, TPaymentRow::Deposit),
              (TRowTexts{"265263 РУБ", Sp("265_263,00 РУБ"), Sp("2_652,63 EUR")}));
    // A physical person's calculation leaves the juridical rows alone.
    EXPECT_FALSE(c.Written.test(RowIndex(TPaymentRow::Excise)));
    EXPECT_FALSE(c.Written.test(RowIndex(TPaymentRow::Vat)));
    EXPECT_FALSE(c.Written.test(RowIndex(TPaymentRow::CustomsDuty)));
}

TEST(AutoTools, EqualAmountsChargeThePercentage) {
    TCalculationInputs in = Inputs("RUR - Российские рубли");
    in.Age = TAutoAge::Under3;
    in.CustomsUnion = false; // by roubles: 10000 falls in the 54 % / 2.5 band
    in.Cost = "10000";
    in.Volume = "2160"; // 2160 x 2.5 x 1 = 5400 = 54 % of 10000
    in.Rates.EuroCourse = "1";
    in.Rates.CostCourse = "1";
    const TPaymentCalculation c = CalculatePayments(in, kRussian);
    // A tie between percentage and minimum is shown as the percentage rate.
    EXPECT_EQ(c.Results.DutyRub, 5400);
    EXPECT_EQ(Row(c, TPaymentRow::SingleCustomsRate).Rate, "54%");
}

// For a 2012 date the excise is 29 x 150 hp = 4350. VAT is 18 % of cost, duty and excise: 1 254
// 350 x 0,18 = 225 783. The 2000 fee stays out of that base, but the total still includes it.
TEST(AutoTools, JuridicalCarInRussiaPaysExciseAndVatWithoutFeeInTheBase) {
    TCalculationInputs in = Inputs("RUR - Российские рубли");
    in.Date = EncodeDate(2012, 5, 5);
    in.Person = TPersonKind::Juridical;
    in.Age = TAutoAge::Under3;
    in.Cost = "1000000";
    in.Power = "150";
    in.Rates.EuroCourse = "40";
    in.Rates.CostCourse = "1";
    const TPaymentCalculation c = CalculatePayments(in, kRussian);
    EXPECT_EQ(c.Results.ExciseRub, 4350);
    EXPECT_EQ(c.Results.DutyRub, 250000); // 25 % beats 2000 x 1.8 x 40
    EXPECT_EQ(c.Results.VatRub, (1000000 + 250000 + 4350) * 18 / 100.0L);
    EXPECT_EQ(c.Results.TotalRub, 2000 + 250000 + 4350 + c.Results.VatRub);
    EXPECT_EQ(Row(c, TPaymentRow::Excise),
              (TRowTexts{"29 РУБ/Л.С.", Sp("4_350,00 РУБ"), Sp("4_350,00 RUR")}));
    EXPECT_EQ(Row(c, TPaymentRow::Vat),
              (TRowTexts{"18%", Sp("225_783,00 РУБ"), Sp("225_783,00 RUR")}));
    EXPECT_EQ(Row(c, TPaymentRow::CustomsDuty).Rate, "25%");
    // Juridical recycling factor for a new car up to 2000 cm3.
    EXPECT_EQ(c.Results.RecyclingRub, 20000 * 1.34L);
    EXPECT_FALSE(c.Written.test(RowIndex(TPaymentRow::SingleCustomsRate)));
}

// Both powers give the same excise because the whole part, 100 kW, is taken before dividing by
// 0,75: 133,33 hp x 31 = 4133,33 roubles.
TEST(AutoTools, KilowattsBecomeHorsepowerAfterTakingTheWholePart) {
    for (const char* power : {"100", "100,9"}) {
        TCalculationInputs in = Inputs("RUR - Российские рубли");
        in.Person = TPersonKind::Juridical;
        in.Power = power;
        in.PowerUnit = TPowerUnit::Kilowatt; // 100 kW is band 1 (up to 112.5)
        in.Rates.CostCourse = "1";
        const TPaymentCalculation c = CalculatePayments(in, kRussian);
        EXPECT_EQ(c.Results.ExciseRub, 31 * (100 / 0.75L)) << power;
        EXPECT_EQ(Row(c, TPaymentRow::Excise).Rub, Sp("4_133,33 РУБ")) << power;
    }
}

// Here 3500 cm3 x 100 tenge = 350 000 tenge, and 350 000 x 20 / 100 = 70 000 roubles, so the tenge
// course counts per hundred. The Belarus case divides by 1000 the same way. These countries pay no
// customs fee, and their recycling row is written but blank.
TEST(AutoTools, OtherCountries) {
    TCalculationInputs in = Inputs("RUR - Российские рубли");
    in.Person = TPersonKind::Juridical;
    in.Country = TCountry::Kazakhstan;
    in.Volume = "3500";
    in.Rates.TengeCourse = "20";
    in.Rates.CostCourse = "1";
    TPaymentCalculation c = CalculatePayments(in, kRussian);
    EXPECT_EQ(c.Results.ExciseRub, 70000);
    EXPECT_EQ(Row(c, TPaymentRow::Excise).Rate, "100 ТЕНГЕ/СМ3");
    EXPECT_EQ(Row(c, TPaymentRow::CustomsFee), (TRowTexts{"0 РУБ", "0,00 РУБ", "0,00 RUR"}));
    EXPECT_EQ(Row(c, TPaymentRow::Recycling), TRowTexts{});
    EXPECT_TRUE(c.Written.test(RowIndex(TPaymentRow::Recycling)));
    EXPECT_EQ(Row(c, TPaymentRow::Vat).Rate, "12%");

    in.Country = TCountry::Belarus;
    in.Date = EncodeDate(2013, 5, 20);
    in.Power = "120";
    in.Rates.BelarusRoubleCourse = "3,5";
    c = CalculatePayments(in, kRussian);
    EXPECT_EQ(c.Results.ExciseRub, 120 * 1820 * (3.5L / 1000));
    EXPECT_EQ(Row(c, TPaymentRow::Excise).Rate, Sp("1_820 БЕЛ.РУБ/Л.С."));
    EXPECT_EQ(c.Results.FeeRub, 0);
}

// 90 hp carries no excise on this date, so the row is marked written yet all three texts are
// empty.
TEST(AutoTools, ExciseOfZeroEmptiesItsTexts) {
    TCalculationInputs in = Inputs();
    in.Person = TPersonKind::Juridical;
    in.Power = "90";
    in.Rates.CostCourse = "40";
    const TPaymentCalculation c = CalculatePayments(in, kRussian);
    EXPECT_EQ(c.Results.ExciseRub, 0);
    EXPECT_TRUE(c.Written.test(RowIndex(TPaymentRow::Excise)));
    EXPECT_EQ(Row(c, TPaymentRow::Excise), TRowTexts{});
}

// On 3 February 2007 the deposit is 3000 euro, 3000 x 35 = 105 000 roubles. From the next day it
// is a fixed rouble sum, and the rate text names roubles.
TEST(AutoTools, DepositSwitchesToRoublesOnTheFourthOfFebruary2007) {
    TCalculationInputs in = Inputs();
    in.Power = "90";
    in.Rates.EuroCourse = "35";
    in.Rates.CostCourse = "35";
    in.Date = EncodeDate(2007, 2, 3);
    TPaymentCalculation c = CalculatePayments(in, kRussian);
    EXPECT_EQ(c.DepositRub, 3000 * 35);
    EXPECT_EQ(Row(c, TPaymentRow::Deposit),
              (TRowTexts{"3000 ЕВРО", Sp("105_000,00 РУБ"), Sp("3_000,00 EUR")}));
    in.Date = EncodeDate(2007, 2, 4);
    c = CalculatePayments(in, kRussian);
    EXPECT_EQ(c.DepositRub, 134905);
    EXPECT_EQ(Row(c, TPaymentRow::Deposit).Rate, "134905 РУБ");
}

// Without a cost-currency course, these rows leave Val blank, while Recycling and Total still
// print 0,00 EUR. The positive excise shows the rouble side was calculated all the same.
TEST(AutoTools, WithoutCostRateOnlyTotalsAndRecyclingShowCurrencyAmounts) {
    TCalculationInputs in = Inputs();
    in.Person = TPersonKind::Juridical;
    in.Cost = "10000";
    in.Power = "200";
    in.Rates.EuroCourse = "40";
    const TPaymentCalculation c = CalculatePayments(in, kRussian);
    for (const TPaymentRow row : {TPaymentRow::CustomsFee, TPaymentRow::CustomsDuty,
                                  TPaymentRow::Excise, TPaymentRow::Vat, TPaymentRow::Deposit})
        EXPECT_EQ(Row(c, row).Val, "") << RowIndex(row);
    EXPECT_EQ(Row(c, TPaymentRow::Recycling).Val, "0,00 EUR");
    EXPECT_EQ(Row(c, TPaymentRow::Total).Val, "0,00 EUR");
    EXPECT_GT(c.Results.ExciseRub, 0);
}

// Each fee is a base times a factor: 20 000 roubles for cars and 150 000 for trucks, a physical
// person's truck included. Person, age, volume and mass set the factor; for example, a juridical
// car over 7 years with 3501 cm3 gets 35,01.
TEST(AutoTools, RecyclingFollowsTheVehicleKindChosen) {
    struct Case {
        TPersonKind person;
        bool truck;
        TAutoAge age;
        const char* volume;
        const char* mass;
        long double fee;
    };
    const Case cases[] = {
        {TPersonKind::Physical, false, TAutoAge::Over7, "5000", "7", 20000 * 0.15L},
        {TPersonKind::Physical, true, TAutoAge::Under3, "2000", "2,5", 150000 * 0.5L},
        {TPersonKind::Physical, true, TAutoAge::From3To5, "2000", "350", 150000 * 32.0L},
        {TPersonKind::Juridical, true, TAutoAge::Under3, "2000", "350,1", 150000 * 37.0L},
        {TPersonKind::Juridical, false, TAutoAge::Under3, "1000", "7", 20000 * 0.86L},
        {TPersonKind::Juridical, false, TAutoAge::From5To7, "3500", "7", 20000 * 28.5L},
        {TPersonKind::Juridical, false, TAutoAge::Over7, "3501", "7", 20000 * 35.01L},
    };
    for (const Case& k : cases) {
        TCalculationInputs in = Inputs();
        in.Person = k.person;
        in.Truck = k.truck;
        in.Age = k.age;
        in.Volume = k.volume;
        in.TruckWeight = k.mass;
        EXPECT_EQ(CalculatePayments(in, kRussian).Results.RecyclingRub, k.fee)
            << k.volume << " " << k.mass;
    }
}

// 31 December 2003 throws EOrvError with this message, while 1 January 2004 is accepted.
TEST(AutoTools, DateBefore2004IsRefused) {
    TCalculationInputs in = Inputs();
    in.Date = EncodeDate(2003, 12, 31);
    try {
        CalculatePayments(in, kRussian);
        FAIL();
    } catch (const EOrvError& error) {
        EXPECT_STREQ(error.what(), "Дата расчета должна быть больше 1 января 2004 года.");
    }
    in.Date = EncodeDate(2004, 1, 1);
    EXPECT_NO_THROW(CalculatePayments(in, kRussian));
}

} // namespace
} // namespace orv
