/*
 * Checks the date helpers, which keep a date as a floating count of days: the whole part is the
 * day and the fraction is the time of day. The tests cover encoding and decoding, day-month-year
 * formatting and parsing, values outside the calendar that decode to zeros, and the round trip
 * through the local system clock.
 */
#include "foundation/text/DateTools.h"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>

namespace orv {
namespace {

TEST(DateTools, CountsDaysFromTheOldEpoch) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    // Day 0 is 30 December 1899, so 1 January 2004 is day 37987. The 0.75 below is a time of day,
    // which DecodeDate drops.
    EXPECT_EQ(EncodeDate(2004, 1, 1), 37987.0);
    EXPECT_EQ(DecodeDate(37987.0), (TDateParts{2004, 1, 1}));
    EXPECT_EQ(DecodeDate(EncodeDate(2012, 2, 29) + 0.75), (TDateParts{2012, 2, 29}));
}

TEST(DateTools, FormatsAndParsesDayMonthYear) {
    const TFormatSettings settings;
    EXPECT_EQ(FormatDateDMY(EncodeDate(2007, 2, 4), '.'), "04.02.2007");
    EXPECT_EQ(FormatDateDMY(EncodeDate(2014, 4, 25), '/'), "25/04/2014");
    EXPECT_EQ(ParseDateDMY("4.2.2007", settings), EncodeDate(2007, 2, 4));
    for (const char* bad : {"", "31.02.2013", "1.13.2013", "01-02-2013", "a.b.c", "1.1.", "1.1.-5"})
        EXPECT_FALSE(ParseDateDMY(bad, settings).has_value()) << bad;
    // Days and months beyond 255 or below 0 are no 1st or January in disguise.
    for (const char* bad : {"257.01.2013", "01.257.2013", "-255.01.2013", "01.-243.2013",
                            "0.1.2013", "1.0.2013", "32.1.2013", "513.513.2013"})
        EXPECT_FALSE(ParseDateDMY(bad, settings).has_value()) << bad;
}

TEST(DateTools, AValueWithoutACalendarDateDecodesAsZeros) {
    // The calendar runs from -693593, 1 January of year 1, to just under 2958466, the end of 31
    // December 9999. One day past either end, huge values, infinity and NaN all decode to zeros
    // and format as 00.00.0000.
    EXPECT_EQ(DecodeDate(-693593.0), (TDateParts{1, 1, 1}));
    EXPECT_EQ(DecodeDate(2958465.5), (TDateParts{9999, 12, 31}));
    for (const TDateTime date :
         {-693594.0, 2958466.0, 1e300, -1e300, 1e18, std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(DecodeDate(date), (TDateParts{0, 0, 0})) << date;
        EXPECT_EQ(FormatDateDMY(date, '.'), "00.00.0000") << date;
    }
}

TEST(DateTools, LocalDateTimesAreMomentsOfTheLocalClock) {
    const TDateTime noon = EncodeDate(2024, 7, 15) + 0.5;
    const auto moment = LocalDateTimeToTime(noon);
    // The moment is read back through the C library's local time, so noon must come out as hour 12
    // of the 15th in the machine's own time zone. The round trips allow an error of 1e-6 of a day.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    EXPECT_EQ(local.tm_hour, 12);
    EXPECT_EQ(local.tm_mday, 15);
    EXPECT_NEAR(TimeToLocalDateTime(moment), noon, 1e-6);
    EXPECT_NEAR(TimeToLocalDateTime(LocalDateTimeToTime(noon + 0.25)), noon + 0.25, 1e-6);
}

} // namespace
} // namespace orv
