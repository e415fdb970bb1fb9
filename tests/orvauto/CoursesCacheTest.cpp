#include "orvauto/rates/CoursesCache.h"

#include "orvauto/rates/CacheRates.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

class CoursesCache : public ::testing::Test {
protected:
    test::TTestRoot Root;
    const TFormatSettings Russian = TFormatSettings::Russian();
    const TDateTime April25 = EncodeDate(2014, 4, 25);
};

TEST_F(CoursesCache, FileIsNamedAfterTheDayBefore) {
    // The name is the date minus one day, written as YYYYMMDD, so 25 April 2014 gives 20140424. A
    // trailing backslash on the folder is not doubled. 1 January 2015 rolls back to 2014, and 1
    // March 2016 gives the leap day.
    EXPECT_EQ(CoursesFilePath("C:\\Courses", April25), "C:\\Courses\\20140424.ini");
    EXPECT_EQ(CoursesFilePath("C:\\Courses\\", EncodeDate(2015, 1, 1)),
              "C:\\Courses\\20141231.ini");
    EXPECT_EQ(CoursesFilePath("C:\\Courses", EncodeDate(2016, 3, 1)), "C:\\Courses\\20160229.ini");
}

TEST_F(CoursesCache, RoubleIsOneForOneWithoutAnyFile) {
    // RUR answers rate 1 and nominal 1 even with no folder at all, while any other code without a
    // file answers nothing.
    const auto rouble = LookupCourse("C:\\Nowhere", April25, "RUR", Russian);
    ASSERT_TRUE(rouble);
    EXPECT_EQ(rouble->Rate, 1);
    EXPECT_EQ(rouble->Nominal, 1);
    EXPECT_FALSE(LookupCourse("C:\\Nowhere", April25, "USD", Russian));
}

TEST_F(CoursesCache, LookupReadsTheFieldsOrAnswersNotFound) {
    // Fields are separated by blanks, and the rate may use either a comma or a point. The nominal
    // must be a whole number, so 1,5 makes the EUR line unreadable. A missing or non-numeric field
    // makes its line unreadable too.
    Root.Write("drive_c/Courses/20140424.ini", "[Courses]\r\n"
                                               "USD=840 1 35,5012\r\n"
                                               "jpy=392 100 34.7654\r\n"
                                               "EUR=978 1,5 49,1234\r\n"
                                               "GBP=826 1\r\n"
                                               "CHF=756 1 abc\r\n"
                                               "SEK=752 x 5,0\r\n");
    struct TCase {
        std::string Code;
        std::optional<long double> Rate;
        long long Nominal;
    };
    const TCase cases[] = {
        {"USD", 35.5012L, 1},
        {"JPY", 34.7654L, 100},   // keys without case; a point in the rate reads too
        {"EUR", std::nullopt, 0}, // nominal not whole
        {"GBP", std::nullopt, 0}, // no rate field
        {"CHF", std::nullopt, 0}, // rate not a number
        {"SEK", std::nullopt, 0},
        {"AUD", std::nullopt, 0}, // not in the file
    };
    for (const TCase& c : cases) {
        const auto rate = LookupCourse("C:\\Courses", April25, c.Code, Russian);
        // ASSERT so a found/not-found mismatch stops before *c.Rate is read from an empty
        // optional; rates compare as doubles because they are long double.
        ASSERT_EQ(rate.has_value(), c.Rate.has_value()) << c.Code;
        if (rate) {
            EXPECT_DOUBLE_EQ(static_cast<double>(rate->Rate), static_cast<double>(*c.Rate));
            EXPECT_EQ(rate->Nominal, c.Nominal);
        }
    }
}

TEST_F(CoursesCache, FileIsWrittenWholeWithTheLocaleSeparator) {
    const std::vector<TCourse> courses = {{"USD", "840", 1, 35.50125L}, {"JPY", "392", 100, 34.7L}};
    TFormatSettings point;
    point.DecimalSeparator = ".";
    // Rates are written with four decimals and the given separator: 35.50125 gives 35,5013, and
    // 34.7 is padded to 34,7000. The file starts with the [Courses] header, and every line ends in
    // CR LF.
    EXPECT_EQ(CoursesFileText(courses, Russian),
              "[Courses]\r\nUSD=840 1 35,5013\r\nJPY=392 100 34,7000\r\n");
    EXPECT_EQ(CoursesFileText(courses, point),
              "[Courses]\r\nUSD=840 1 35.5013\r\nJPY=392 100 34.7000\r\n");

    Root.Write("drive_c/Courses/20140424.ini", "old");
    // The file already holding "old" must be replaced whole. The count below shows no temporary or
    // backup file is left in the folder.
    WriteCoursesFile("C:\\Courses\\20140424.ini", courses, Russian);
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "Courses" / "20140424.ini"),
              CoursesFileText(courses, Russian));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(Root.DriveC() / "Courses"))
        ++files;
    EXPECT_EQ(files, 1u); // nothing left beside it
}

TEST_F(CoursesCache, OnlyCoursesTheCacheCanHoldAreStorable) {
    struct TCase {
        TCourse Course;
        bool Storable;
    };
    // A course is storable only with a nonzero nominal and rate and a nonempty code and number. A
    // code containing =, starting with [ or holding a line break is refused, since any of these
    // would break the CODE=... lines the cache file is made of.
    const TCase cases[] = {
        {{"USD", "840", 1, 30}, true}, {{"USD", "840", 0, 30}, false},
        {{"USD", "840", 1, 0}, false}, {{"USD", "", 1, 30}, false},
        {{"", "840", 1, 30}, false},   {{"A=B", "840", 1, 30}, false},
        {{"[X", "840", 1, 30}, false}, {{"U\nS", "840", 1, 30}, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsStorableCourse(c.Course), c.Storable) << c.Course.CharCode;
}

TEST_F(CoursesCache, RateFieldsFilledAsTheFrameDoes) {
    Root.Write("drive_c/Courses/20140424.ini", "[Courses]\r\n"
                                               "EUR=978 1 49,1234\r\n"
                                               "JPY=392 100 34,7654\r\n"
                                               "KZT=398 100 19,5678\r\n"
                                               "BYR=974 10000 36,1234\r\n");
    TRateTexts texts;
    // The cost currency's code is read from the start of this text, so JPY's rate and nominal go
    // to CostCourse and CourseQuantity. BYR's 36,1234 for a nominal of 10000 is shown as 3,6123, a
    // tenth of the cached rate rounded to four places.
    texts.CostCurrency = "JPY - Японские иены ";
    TCacheRatesFill fill = FillRatesFromCache(texts, April25, April25, "C:\\Courses", Russian);
    EXPECT_EQ(texts.EuroCourse, "49,1234");
    EXPECT_EQ(texts.CostCourse, "34,7654");
    EXPECT_EQ(texts.CourseQuantity, 100);
    EXPECT_EQ(texts.TengeCourse, "19,5678");
    EXPECT_EQ(texts.BelarusRoubleCourse, "3,6123");
    // When every code is found, the caption carries the date of the rates.
    EXPECT_EQ(fill.Caption, "Курсы валют на 25.04.2014");
    EXPECT_TRUE(fill.Matches);
    EXPECT_EQ(fill.MissingCode, "");

    // The second argument picks the cache file and the third is the calculation date; when they
    // differ, Matches is false.
    fill = FillRatesFromCache(texts, April25, April25 + 1, "C:\\Courses", Russian);
    EXPECT_FALSE(fill.Matches); // rates of another day than the calculation's

    TRateTexts untouched{"1", "2", 1, "3", "4", "USD - Доллары США"};
    // USD is not in the file, so it is reported and the caption loses its date. The euro field is
    // still filled, while the cost field keeps its old "2".
    fill = FillRatesFromCache(untouched, April25, April25, "C:\\Courses", Russian);
    EXPECT_EQ(fill.MissingCode, "USD");
    EXPECT_EQ(fill.Caption, "Курсы валют");
    EXPECT_EQ(untouched.EuroCourse, "49,1234");
    EXPECT_EQ(untouched.CostCourse, "2");

    TRateTexts noEuro{"1", "2", 1, "3", "4", "USD - Доллары США"};
    // A week later has no cache file at all. EUR is the code reported, and the euro and tenge
    // fields keep their old values.
    fill = FillRatesFromCache(noEuro, April25 + 7, April25, "C:\\Courses", Russian);
    EXPECT_EQ(fill.MissingCode, "EUR");
    EXPECT_EQ(noEuro.EuroCourse, "1");
    EXPECT_EQ(noEuro.TengeCourse, "3");
}

} // namespace
} // namespace orv
