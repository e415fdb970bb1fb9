/*
 * Checks the parsers that turn the rate service's answers into dated course lists. ParseCoursesXml
 * reads the XML daily answer. HtmlToLines flattens an HTML page into tidied text lines, converting
 * its declared charset to UTF-8. ParseCoursesHtml finds the date line and the rate lines in those
 * lines. Most tests are tables of cases in which an empty expected value means the parser must
 * refuse the input; the parsers that take format settings get the Russian ones.
 */
#include "orvauto/rates/CoursesHtml.h"
#include "orvauto/rates/CoursesXml.h"
#include "orvauto/rates/HtmlLines.h"
#include "tests/orvauto/RatesFixtures.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Shared by every parse that takes settings; its comma decimal separator is what lets values such
// as 35,5 read as numbers.
const TFormatSettings kRussian = TFormatSettings::Russian();

// Builds a one-entry daily answer whose date, root element name and XML declaration can each be
// varied. The single USD entry has a nominal padded with blanks, so every accepted case also shows
// the nominal is trimmed before it is read. An empty declaration leaves the document starting at
// the root element.
std::string Xml(std::string_view date, std::string_view root = "ValCurs",
                std::string_view declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>") {
    return std::string(declaration) + "<" + std::string(root) + " Date=\"" + std::string(date) +
           "\"><Valute><NumCode>840</NumCode><CharCode>USD</CharCode><Nominal> 1 </Nominal>"
           "<Value>35,5</Value></Valute></" +
           std::string(root) + ">";
}

TEST(CoursesXml, DateAndRootAsTheServiceWritesThem) {
    struct TCase {
        std::string Document;
        std::optional<TDateTime> Date;
    };
    // Two-digit years split between 50, read as 2050, and 51, read as 1951. The root name matches
    // in any case. An impossible day such as 31 April is refused, and so is an ISO-style date. An
    // unknown encoding in the declaration refuses the whole document, while a missing declaration
    // does not. Empty or unclosed documents give nothing.
    const TCase cases[] = {
        {Xml("25.04.2014"), EncodeDate(2014, 4, 25)},
        {Xml("25.04.14"), EncodeDate(2014, 4, 25)},
        {Xml("01.02.50"), EncodeDate(2050, 2, 1)},
        {Xml("01.02.51"), EncodeDate(1951, 2, 1)},
        {Xml("25.04.2014", "VALCURS"), EncodeDate(2014, 4, 25)},
        {Xml("25.04.2014", "Other"), std::nullopt},
        {Xml("31.04.2014"), std::nullopt},
        {Xml("2014-04-25"), std::nullopt},
        {Xml("25.04.2014", "ValCurs", "<?xml version=\"1.0\" encoding=\"x-unknown\"?>"),
         std::nullopt},
        {Xml("25.04.2014", "ValCurs", ""), EncodeDate(2014, 4, 25)},
        {"", std::nullopt},
        {"<ValCurs Date=\"25.04.2014\">", std::nullopt},
    };
    for (const TCase& c : cases) {
        const auto answer = ParseCoursesXml(c.Document, kRussian);
        // ASSERT rather than EXPECT, so a parser that accepts a case expected to fail stops here
        // before *c.Date is read from an empty optional.
        ASSERT_EQ(answer.has_value(), c.Date.has_value()) << c.Document;
        if (answer) {
            EXPECT_EQ(answer->Date, *c.Date) << c.Document;
            ASSERT_EQ(answer->Courses.size(), 1u);
            EXPECT_EQ(answer->Courses[0].Nominal, 1);
        }
    }
}

TEST(CoursesXml, EntriesWithoutCodesNominalOrValueAreLeftOut) {
    // The shared fixture must come out as exactly these five codes in this order. The fifth
    // entry's nominal of 10000 and rate of 36.1234 are read whole.
    const auto answer = ParseCoursesXml(test::kXmlAnswer, kRussian);
    ASSERT_TRUE(answer);
    std::vector<std::string> codes;
    for (const TCourse& course : answer->Courses)
        codes.push_back(course.CharCode);
    EXPECT_EQ(codes, (std::vector<std::string>{"USD", "EUR", "DKK", "KZT", "BYR"}));
    EXPECT_EQ(answer->Courses[4].Nominal, 10000);
    EXPECT_DOUBLE_EQ(static_cast<double>(answer->Courses[4].Value), 36.1234);
}

TEST(HtmlLines, BlockTagsEndLinesAndTextIsTidied) {
    // The page exercises several tidying rules. &amp; and decimal or hexadecimal references
    // decode, so both forms of 1055 give П, and an unknown entity stays literal. Blanks and CR LF
    // fold to one space. An inline b tag leaves the line intact, while the title, br, div and p in
    // either case end lines. A comment holding a <p> breaks nothing, and &nbsp; becomes U+00A0.
    const std::string page = "<html><head><title>T&amp;C</title></head><body>\r\n"
                             "a  <b>b</b>\r\n  c<br>d&nbsp;e &#1055;&#x41F; &unknown; &lt;"
                             "<div>x</div><span>y</span><!-- <p> --><P>z</P></body>";
    EXPECT_EQ(HtmlToLines(page),
              (std::vector<std::string>{"T&C", "a b c", "d\u00A0e ПП &unknown; <", "x", "y", "z"}));
}

TEST(HtmlLines, BlanksWrittenAsEntitiesAreShrunkAndTrimmed) {
    struct TCase {
        std::string Page;
        std::vector<std::string> Lines;
    };
    // &#32; and &#x20; count as ordinary blanks: they fold with real blanks and with CR or LF
    // references, and are trimmed at line ends. A line holding only such blanks disappears, and
    // the first case shows a reference may end without a semicolon.
    const TCase cases[] = {
        {"&#x20>", {">"}},
        {"a &#32;", {"a"}},
        {"&#32;&#32;a", {"a"}},
        {"a&#32;&#x20; &#10;&#13;b", {"a b"}},
        {"<p>&#32;</p>&#x20;<br>x", {"x"}},
        {"&nbsp;a&nbsp;", {"\u00A0a\u00A0"}}, // a no-break space is kept as written
    };
    for (const TCase& c : cases)
        EXPECT_EQ(HtmlToLines(c.Page), c.Lines) << c.Page;
}

TEST(HtmlLines, MetaCharsetChoosesTheConversion) {
    struct TCase {
        std::string Charset;
        std::string Bytes;
    };
    // Each byte string is expected to read as the same word. The meta tag sits between two
    // paragraphs, and both lines must convert, so the charset applies to text before the tag as
    // well as after it.
    const TCase cases[] = {
        {"windows-1251", "\xCF\xF0\xE8"}, {"koi8-r", "\xF0\xD2\xC9"},
        {"cp866", "\x8F\xE0\xA8"},        {"utf-8", "При"},
        {"iso-8859-5", "\xCF\xF0\xE8"}, // unknown sets are left as code page 1251
    };
    for (const TCase& c : cases) {
        const std::string page =
            "<p>" + c.Bytes +
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + c.Charset +
            "\"><p>" + c.Bytes;
        EXPECT_EQ(HtmlToLines(page), (std::vector<std::string>{"При", "При"})) << c.Charset;
    }
}

TEST(CoursesHtml, DateLineAndRateLines) {
    // Built from fixtures in code page 1251, with a date line and rate lines. The answer's date
    // comes from the date line, and the third course keeps its nominal of 100 next to its rate.
    const THtmlCourses page =
        ParseCoursesHtml(test::HtmlAnswer("windows-1251", test::kHtmlDateLine1251,
                                          test::kDollar1251, test::kYen1251),
                         kRussian);
    ASSERT_TRUE(page.Answer);
    EXPECT_FALSE(page.NotRegistered);
    EXPECT_EQ(page.Answer->Date, EncodeDate(2014, 4, 25));
    ASSERT_EQ(page.Answer->Courses.size(), 3u);
    EXPECT_EQ(page.Answer->Courses[1].CharCode, "usd");
    EXPECT_EQ(page.Answer->Courses[2].Nominal, 100);
    EXPECT_DOUBLE_EQ(static_cast<double>(page.Answer->Courses[2].Value), 34.7654);
}

TEST(CoursesHtml, DateAfterBlanksWrittenAsEntities) {
    // УСТАНОВИЛ in capitals and the two &#32; references before the date must still let the date
    // be found.
    const THtmlCourses page = ParseCoursesHtml(
        "<meta content=\"text/html; charset=utf-8\"><p>Банк УСТАНОВИЛ С&#32;&#32;01.02.2024 курсы",
        kRussian);
    ASSERT_TRUE(page.Answer);
    EXPECT_EQ(page.Answer->Date, EncodeDate(2024, 2, 1));
}

TEST(CoursesHtml, RateLineRules) {
    const std::string head = "<p>Банк установил с 25.04.2014 курсы</p>";
    struct TCase {
        std::string Line;
        bool Taken;
    };
    // Every page here has a valid date line, so an answer always exists. A candidate line that
    // breaks one rule drops only its own course. The second case shows a unit glued to the final
    // number is ignored.
    const TCase cases[] = {
        {"036 AUD 1 Австралийский доллар 33,1234", true},
        {"036 AUD 1 Австралийский доллар 33,1234руб", true}, // leading digits of the last word
        {"036 AUD 1 33,1234", false},                        // no name
        {"036 AUD Австралийский доллар 33,1234", false},     // no nominal
        {"985 PLN 1 Злотый 11,7", false},                    // not one of the 17 codes
        {"036 AUD 1 Австралийский доллар курс", false},      // no number at the end
        {"036 AUD", false},
    };
    for (const TCase& c : cases) {
        const THtmlCourses page = ParseCoursesHtml(
            "<meta content=\"text/html; charset=utf-8\">" + head + "<p>" + c.Line, kRussian);
        ASSERT_TRUE(page.Answer) << c.Line;
        EXPECT_EQ(page.Answer->Courses.size(), c.Taken ? 1u : 0u) << c.Line;
    }
}

// Without a date line there is no answer. NotRegistered is what tells the service's own message
// that the date has no rates apart from any other page.
TEST(CoursesHtml, PageWithoutDateSaysWhetherTheDateHasNoRates) {
    EXPECT_TRUE(ParseCoursesHtml(test::kHtmlNotRegistered, kRussian).NotRegistered);
    const THtmlCourses other = ParseCoursesHtml("<p>Service unavailable</p>", kRussian);
    EXPECT_FALSE(other.NotRegistered);
    EXPECT_FALSE(other.Answer);
}

} // namespace
} // namespace orv
