/*
 * Tests picture-driven float formatting and locale-aware parsing. In a picture, a leading comma
 * asks for digit grouping, "0" marks a required digit and "#" an optional decimal. Output uses the
 * separators of TFormatSettings: the Russian settings give a comma decimal and a no-break-space
 * group separator. Values are cut to 18 significant digits and then rounded half away from zero.
 * Infinities and NaN raise EOrvError instead of being printed.
 */
#include "foundation/text/NumberFormat.h"

#include "foundation/core/Errors.h"

#include <gtest/gtest.h>
#include <limits>

namespace orv {
namespace {

const TFormatSettings kRussian = TFormatSettings::Russian();
const TFormatSettings kPlain; // decimal point, no grouping

// Differs from the plain settings only in the comma thousand separator; the decimal stays a point.
TFormatSettings English() {
    TFormatSettings settings;
    settings.ThousandSeparator = ",";
    return settings;
}

struct PictureCase {
    const char* picture;
    long double value;
    const char* russian;
    const char* english;
};

TEST(NumberFormat, PicturesInBothLocales) {
    // Rounding can carry into a new group, so 999.995 shows "1 000,00". -0.001 rounds to zero and
    // loses its sign. With "#" decimals trailing zeros are dropped, so 100.0 shows "100" and 0.001
    // shows "0".
    const PictureCase cases[] = {
        {",0.00", 0.0L, "0,00", "0.00"},
        {",0.00", 702000.0L, "702\u00A0000,00", "702,000.00"},
        {",0.00", 1234567.891L, "1\u00A0234\u00A0567,89", "1,234,567.89"},
        {",0.00", 0.005L, "0,01", "0.01"}, // the 18th digit decides: 0.00500000000000000000
        {",0.00", 2.675L, "2,68", "2.68"}, // half away from zero, after 18 digits
        {",0.00", -2.675L, "-2,68", "-2.68"},
        {",0.00", -0.001L, "0,00", "0.00"}, // no sign on a zero
        {",0.00", 999.995L, "1\u00A0000,00", "1,000.00"},
        {",0.00", 123456789012345678.0L, "123\u00A0456\u00A0789\u00A0012\u00A0345\u00A0678,00",
         "123,456,789,012,345,678.00"},
        {",0.##", 3.5L, "3,5", "3.5"},
        {",0.##", 100.0L, "100", "100"},
        {",0.##", 19.26L, "19,26", "19.26"},
        {",0.##", 0.125L, "0,13", "0.13"},
        {",0.##", 1980.0L, "1\u00A0980", "1,980"},
        {",0.##", 0.001L, "0", "0"},
        {"0.0000", 4.2L, "4,2000", "4.2000"},
        {"0.0000", 12345.67891L, "12345,6789", "12345.6789"},
        {"0.0000", 1e-7L, "0,0000", "0.0000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFloat(c.picture, c.value, kRussian), c.russian) << c.picture;
        EXPECT_EQ(FormatFloat(c.picture, c.value, English()), c.english) << c.picture;
    }
}

TEST(NumberFormat, EighteenDigitsThenHalfAwayFromZero) {
    // 1.005 is stored a little below itself, but its first 18 digits are
    // 1.00500000000000000, so the display rounds up.
    EXPECT_EQ(FormatFloat(kMoneyPicture, 1.005L, kPlain), "1.01");
    // A product that misses the half by far less than the 18th digit.
    const long double amount = 0.1L * 3 * 5; // 1.5 in decimal, not in binary
    // 0.1 * 3 * 5 / 100 is 0.015 at 18 digits even if the binary product lies just below it, so it
    // rounds up to "0.02".
    EXPECT_EQ(FormatFloat(kRatePicture, amount / 100, kPlain), "0.02");
    // Very small and very large magnitudes take the slower exact path.
    EXPECT_EQ(FormatFloat(kMoneyPicture, 1e25L, kPlain), "10000000000000000000000000.00");
    EXPECT_EQ(FormatFloat(kMoneyPicture, 0.0049999L, kPlain), "0.00");
}

// A picture never shows "INF" or "NAN": the calculation that reached them failed.
TEST(NumberFormat, ANumberBeyondTheRangeIsAnError) {
    const long double infinity = std::numeric_limits<long double>::infinity();
    for (const long double value : {infinity, -infinity}) {
        try {
            FormatFloat(kMoneyPicture, value, kRussian);
            ADD_FAILURE() << "no error";
        } catch (const EOrvError& error) {
            EXPECT_STREQ(error.what(), "Floating point overflow");
        }
    }
    try {
        FormatFloat(kRatePicture, std::numeric_limits<long double>::quiet_NaN(), kPlain);
        ADD_FAILURE() << "no error";
    } catch (const EOrvError& error) {
        EXPECT_STREQ(error.what(), "Invalid floating point operation");
    }
}

TEST(NumberFormat, PictureSyntax) {
    // ",0.00" parses as grouped with two required decimals. A character outside the syntax, or a
    // "0" after a "#" among the decimals, is rejected with EOrvError.
    const TNumberPicture money = TNumberPicture::Parse(",0.00");
    EXPECT_TRUE(money.Grouped);
    EXPECT_EQ(money.RequiredDecimals, 2);
    EXPECT_EQ(FormatFloat("#,##0.0#", 1234.5L, English()), "1,234.5");
    EXPECT_EQ(FormatFloat("000", 7.0L, kPlain), "007");
    EXPECT_THROW(TNumberPicture::Parse("0.0x"), EOrvError);
    EXPECT_THROW(TNumberPicture::Parse("0.#0"), EOrvError);
}

TEST(NumberFormat, ReadsNumbersOfTheLocale) {
    struct Case {
        const char* text;
        bool russian;
        std::optional<long double> value;
    };
    // The Russian settings accept only a comma as the decimal mark, so "75.5" fails there.
    // Surrounding spaces, a missing integer or fraction part and an exponent are accepted. A
    // grouping space, a dangling exponent or sign, and an exponent beyond the range all give
    // nullopt.
    const Case cases[] = {
        {"75,5", true, 75.5L},
        {"75.5", false, 75.5L},
        {"75.5", true, std::nullopt},
        {" -4,2 ", true, -4.2L},
        {"1e3", false, 1000.0L},
        {"1,", true, 1.0L},
        {",5", true, 0.5L},
        {"", false, std::nullopt},
        {"abc", false, std::nullopt},
        {"1 000", true, std::nullopt},
        {"1e", false, std::nullopt},
        {"-", false, std::nullopt},
        {"1e99999", false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TryStrToFloat(c.text, c.russian ? kRussian : kPlain), c.value) << c.text;
}

} // namespace
} // namespace orv
