/*
 * Checks how rate texts become numbers. ReadRateText accepts either decimal separator whatever the
 * format settings, and gives zero for text it cannot read. ReadPaymentRates divides the cost
 * course by the course quantity and cuts the currency code out of its text.
 */
#include "calc/PaymentRates.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(PaymentRates, RateTextsFallBackToDigitsThenZero) {
    const TFormatSettings point;
    const TFormatSettings russian = TFormatSettings::Russian();
    EXPECT_EQ(ReadRateText("75,5", point), 75.5L);
    EXPECT_EQ(ReadRateText("75.5", russian), 75.5L);
    EXPECT_EQ(ReadRateText("43,1234", russian), ReadRateText("43.1234", point));
    EXPECT_EQ(ReadRateText("abc", point), 0);
    EXPECT_EQ(ReadRateText("", point), 0);
    EXPECT_EQ(ReadRateText("1.234,5", point), 0); // two separators after replacing
    EXPECT_EQ(ReadRateText("руб5", point), 0);    // one separator per character: "...5" fails
    // Following the case above, a single letter counts as one separator, so it reads as .5.
    EXPECT_EQ(ReadRateText("я5", point), 0.5L);
}

TEST(PaymentRates, CostRateIsPerUnitOfTheWholeQuantity) {
    TRateTexts texts;
    texts.EuroCourse = "40";
    texts.CostCourse = "4.2";
    texts.CourseQuantity = 100;
    texts.CostCurrency = "JPY - Японские иены ";
    TPaymentRates rates = ReadPaymentRates(texts, TFormatSettings());
    EXPECT_EQ(rates.CostRate, 4.2L / 100);
    EXPECT_EQ(rates.EuroRate, 40);
    EXPECT_EQ(rates.CurrencyCode, "JPY");
    texts.CostCourse = "30";
    // Neither a quantity of 1.9 nor one of 0 divides the course: both leave 30 as read.
    texts.CourseQuantity = 1.9L;
    EXPECT_EQ(ReadPaymentRates(texts, TFormatSettings()).CostRate, 30);
    texts.CourseQuantity = 0; // below the field's minimum: no division by zero
    EXPECT_EQ(ReadPaymentRates(texts, TFormatSettings()).CostRate, 30);
}

} // namespace
} // namespace orv
