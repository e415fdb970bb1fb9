/*
 * Tests that ParseCalcOptions turns a command line into calculation inputs and tool switches. Each
 * parse uses a fixed "today" and, unless told otherwise, Russian format settings. The tests cover
 * the defaults when nothing is given, and one run where every input option is set. They also cover
 * the export and rate-fetching switches, and a table of bad command lines that must each throw
 * EOrvError naming the offending option. Numbers typed with either "." or "," come back with the
 * locale's separator. Rate texts such as "abc" are kept as typed, yet negative ones are refused
 * already here.
 */
#include "tools/orvcalc/CalcOptions.h"

#include "foundation/core/Errors.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Fixed date handed to the parser as today, so the default date can be compared exactly whatever
// the clock says.
const TDateTime kToday = EncodeDate(2026, 12, 13);

// Every test parses through here with the fixed today. Russian settings are the default, which is
// why parsed decimals come back with a comma.
TCalcOptions Parse(std::vector<std::string> arguments,
                   const TFormatSettings& settings = TFormatSettings::Russian()) {
    return ParseCalcOptions(arguments, settings, kToday);
}

TEST(CalcOptions, DefaultsAreTheFirstStartOfTheFrame) {
    const TCalcOptions options = Parse({});
    const TCalculationInputs& in = options.Inputs;
    EXPECT_EQ(in.Date, kToday);
    EXPECT_EQ(in.Country, TCountry::Russia);
    EXPECT_EQ(in.Person, TPersonKind::Physical);
    EXPECT_FALSE(in.Truck);
    EXPECT_EQ(in.Age, TAutoAge::From3To5);
    EXPECT_TRUE(in.CustomsUnion);
    EXPECT_EQ(in.Cost, "0");
    EXPECT_EQ(in.Rates.CostCurrency, "USD - Доллары США");
    EXPECT_EQ(in.Volume, "2000");
    EXPECT_EQ(in.Power, "100");
    EXPECT_EQ(in.MadeIn, TMadeIn::Foreign);
    EXPECT_EQ(in.TruckWeight, "7");
    EXPECT_EQ(in.Rates.EuroCourse, "");
    EXPECT_EQ(in.Rates.CourseQuantity, 1);
    EXPECT_FALSE(options.Json);
}

TEST(CalcOptions, EveryOptionReachesItsInput) {
    // Mixes the "--name value" and "--name=value" forms and both decimal separators, so each form
    // is shown to reach its field.
    const TCalcOptions options = Parse({"--date",
                                        "04.02.2007",
                                        "--country=2",
                                        "--person",
                                        "1",
                                        "--truck",
                                        "--age",
                                        "3",
                                        "--cost",
                                        "1234.5",
                                        "--currency",
                                        "dkk",
                                        "--volume",
                                        "1999,9",
                                        "--power",
                                        "75",
                                        "--power-unit",
                                        "1",
                                        "--engine",
                                        "1",
                                        "--made-in",
                                        "0",
                                        "--mass",
                                        "20.5",
                                        "--no-customs-union",
                                        "--euro",
                                        "40,5",
                                        "--cost-rate",
                                        "abc",
                                        "--quantity",
                                        "10",
                                        "--tenge",
                                        "20",
                                        "--byr",
                                        "3,4",
                                        "--json"});
    const TCalculationInputs& in = options.Inputs;
    EXPECT_EQ(in.Date, EncodeDate(2007, 2, 4));
    EXPECT_EQ(in.Country, TCountry::Kazakhstan);
    EXPECT_EQ(in.Person, TPersonKind::Juridical);
    EXPECT_TRUE(in.Truck);
    EXPECT_EQ(in.Age, TAutoAge::Over7);
    EXPECT_EQ(in.Cost, "1234,5"); // the locale's separator
    // The currency code is matched whatever its case ("dkk") and stored as the full label text,
    // trailing space included.
    EXPECT_EQ(in.Rates.CostCurrency, "DKK - Датские кроны ");
    EXPECT_EQ(in.Volume, "1999,9");
    EXPECT_EQ(in.PowerUnit, TPowerUnit::Kilowatt);
    EXPECT_EQ(in.Engine, TEngineType::Diesel);
    EXPECT_EQ(in.MadeIn, TMadeIn::Russia);
    EXPECT_EQ(in.TruckWeight, "20,5");
    EXPECT_FALSE(in.CustomsUnion);
    EXPECT_EQ(in.Rates.EuroCourse, "40,5");
    EXPECT_EQ(in.Rates.CostCourse, "abc"); // rate texts are read by the rate rule later
    EXPECT_EQ(in.Rates.CourseQuantity, 10);
    EXPECT_EQ(in.Rates.TengeCourse, "20");
    EXPECT_EQ(in.Rates.BelarusRoubleCourse, "3,4");
    EXPECT_TRUE(options.Json);
}

TEST(CalcOptions, ExportsNameTheirKindAndOptionallyTheFile) {
    // Without --export the Export field tests false.
    EXPECT_FALSE(Parse({}).Export);
    const TCalcOptions toTemp = Parse({"--export", "xls"});
    EXPECT_EQ(toTemp.Export, TExportKind::Excel);
    EXPECT_EQ(toTemp.Output, "");
    // Option order does not matter, and a value after "=" may hold spaces.
    const TCalcOptions toFile = Parse({"--output=/tmp/a b.rtf", "--export=rtf"});
    EXPECT_EQ(toFile.Export, TExportKind::Word);
    EXPECT_EQ(toFile.Output, "/tmp/a b.rtf");
    EXPECT_EQ(Parse({"--export", "txt"}).Export, TExportKind::Text);
}

TEST(CalcOptions, RatesOptions) {
    const TCalcOptions none = Parse({});
    // With no rate options, every rate switch is off and both texts stay empty.
    EXPECT_FALSE(none.Download || none.Yes || none.FromCache || none.Rates);
    EXPECT_EQ(none.RatesHost, "");
    EXPECT_EQ(none.CoursesDir, "");
    const TCalcOptions options = Parse({"--download", "--yes", "--rates-host", "http://127.0.0.1:8",
                                        "--courses=/tmp/c", "--from-cache", "--rates"});
    EXPECT_TRUE(options.Download && options.Yes && options.FromCache && options.Rates);
    EXPECT_EQ(options.RatesHost, "http://127.0.0.1:8");
    EXPECT_EQ(options.CoursesDir, "/tmp/c");
}

TEST(CalcOptions, BadOptionsAreRefusedWithTheirName) {
    // Each case must throw EOrvError whose message contains the option name. The cases include an
    // unknown option, out-of-range and malformed values, and a missing value. They also include a
    // flag given a value, a positional word, an unknown export kind and two --output cases.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},         {"--age", "4"},        {"--age"},
        {"--country", "x"},  {"--cost", "-1"},      {"--cost", "1e12"},
        {"--mass", "1001"},  {"--currency", "XYZ"}, {"--date", "31.02.2013"},
        {"--quantity", "0"}, {"--quantity", "1.5"}, {"--truck=1"},
        {"positional"},      {"--export", "doc"},   {"--output", "a.txt"},
        {"--output", ""},
        // Day and month are never taken modulo 256.
        {"--date", "257.01.2013"}, {"--date", "01.257.2013"}, {"--date", "-255.01.2013"},
        // A rate the calculation would read as negative or endless.
        {"--cost-rate", "-1e4931"}, {"--cost-rate", "-5"}, {"--euro", "-0,5"},
        {"--tenge", "-3"}, {"--byr", "-1"},
    };
    for (const auto& arguments : cases) {
        try {
            Parse(arguments);
            // Reaching this line means the case parsed, so the first argument is reported to
            // identify it.
            ADD_FAILURE() << arguments[0];
        } catch (const EOrvError& error) {
            // The text before "=" is the option name, so "--truck=1" is looked for as "--truck".
            // Without "=", find gives npos and substr keeps the whole word, so "positional" must
            // appear itself.
            const std::string option = arguments[0].substr(0, arguments[0].find('='));
            EXPECT_NE(std::string(error.what()).find(option), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace orv
