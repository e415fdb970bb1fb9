/*
 * Reads the central bank's printable daily-rates page after HtmlToLines has turned it into text
 * lines. ParseCoursesHtml looks for the first line holding the date mark and reads the date from
 * it with LineDate. It then tries each later line as a rate line with RateLine, keeping those that
 * IsStorableCourse accepts. Lines before the mark are searched for the not-registered phrase, and
 * so is the rest of the page when no date is read. All matching is done on upper-cased copies.
 */
#include "orvauto/rates/CoursesHtml.h"

#include "foundation/text/NumberFormat.h"
#include "orvauto/rates/HtmlLines.h"
#include "platform/text/TextCase.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace orv {

namespace {

constexpr std::string_view kDateMark = "УСТАНОВИЛ С";
constexpr std::string_view kNotRegistered = " НЕ ЗАРЕГИСТРИРОВАНЫ";

// Only rate lines whose letter code is in this list are taken; a line with any other code is
// skipped.
constexpr std::array<std::string_view, 17> kPageCodes = {"AUD", "GBP", "BYR", "DKK", "USD", "EUR",
                                                         "ISK", "KZT", "CAD", "NOK", "XDR", "SGD",
                                                         "TRL", "UAH", "SEK", "CHF", "JPY"};

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

bool AllDigits(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), IsDigit);
}

int TwoDigits(std::string_view text) {
    return (text[0] - '0') * 10 + (text[1] - '0');
}

// After the mark one character is skipped; the next ten are dd?mm?yyyy with
// one separator used twice.
std::optional<TDateTime> LineDate(const std::string& upperLine, std::size_t mark) {
    std::size_t pos = mark + kDateMark.size();
    if (pos >= upperLine.size())
        return std::nullopt;
    Utf8Next(upperLine, pos);
    // Ten characters are taken, but text.size() counts bytes. Only a text made of single-byte
    // characters passes the size check, and so the digit positions below are byte positions.
    const std::string text = Utf8FirstChars(std::string_view(upperLine).substr(pos), 10);
    if (text.size() != 10 || text[2] != text[5])
        return std::nullopt;
    for (const std::size_t digit : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!IsDigit(text[digit]))
            return std::nullopt;
    const int day = TwoDigits(text);
    const int month = TwoDigits(text.substr(3));
    const int year = TwoDigits(text.substr(6)) * 100 + TwoDigits(text.substr(8));
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    // The date is built from the first of the month plus day-1 days and then decoded back. A day
    // past the month's end rolls into the next month and fails the comparison: 31/04 decodes as
    // the first of May.
    const TDateTime date = EncodeDate(year, month, 1) + (day - 1);
    if (DecodeDate(date) != TDateParts{year, month, day})
        return std::nullopt;
    return date;
}

// Splits on spaces only; a run of spaces gives no empty word, and tabs stay inside words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        line.remove_prefix(start);
        const std::size_t end = std::min(line.find(' '), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return words;
}

// Leading digits, optionally a comma or point and more digits.
std::optional<long double> LeadingNumber(std::string_view word, const TFormatSettings& settings) {
    std::size_t pos = 0;
    while (pos < word.size() && IsDigit(word[pos]))
        ++pos;
    if (pos == 0)
        return std::nullopt;
    std::string number(word.substr(0, pos));
    // The fraction is taken only when a digit follows the comma or point. It is rejoined with the
    // user's decimal separator so that TryStrToFloat reads it under those settings. Characters
    // after the digits are ignored: "33,1234р" gives 33.1234.
    if (pos + 1 < word.size() && (word[pos] == ',' || word[pos] == '.') && IsDigit(word[pos + 1])) {
        number += settings.DecimalSeparator;
        for (++pos; pos < word.size() && IsDigit(word[pos]); ++pos)
            number += word[pos];
    }
    return TryStrToFloat(number, settings);
}

std::optional<TCourse> RateLine(std::string_view line, const TFormatSettings& settings) {
    const std::vector<std::string_view> words = Words(line);
    if (words.size() < 3)
        return std::nullopt;
    const std::string code = UpperCase(words[1]);
    if (std::find(kPageCodes.begin(), kPageCodes.end(), code) == kPageCodes.end())
        return std::nullopt;
    const auto value = LeadingNumber(words.back(), settings);
    if (!value)
        return std::nullopt;
    // The nominal is the last word of digits before the name; the numeric and
    // the letter code are never part of the search.
    std::size_t nominal = words.size() - 2;
    while (nominal >= 2 && !AllDigits(words[nominal]))
        --nominal;
    // The search starts at the word before the rate and walks back to index 2. It fails when no
    // word of digits lies there, and also when the word just before the rate is all digits, which
    // leaves no name. In "036 AUD 1 Австралийский доллар 33,1234" it stops at index 2, nominal 1.
    if (nominal < 2 || nominal == words.size() - 2)
        return std::nullopt;
    TCourse course;
    course.NumCode = words[0];
    course.CharCode = words[1];
    const auto [end, error] = std::from_chars(
        words[nominal].data(), words[nominal].data() + words[nominal].size(), course.Nominal);
    if (error != std::errc())
        return std::nullopt;
    course.Value = *value;
    return course;
}

} // namespace

THtmlCourses ParseCoursesHtml(std::string_view page, const TFormatSettings& settings) {
    const std::vector<std::string> lines = HtmlToLines(page);
    THtmlCourses result;
    std::size_t index = 0;
    for (; index < lines.size(); ++index) {
        const std::string upper = UpperCase(lines[index]);
        if (const std::size_t mark = upper.find(kDateMark); mark != std::string::npos) {
            // Only the first line with the mark counts: the loop stops there even when the date on
            // it cannot be read.
            if (const auto date = LineDate(upper, mark))
                result.Answer = TCoursesAnswer{*date, {}};
            break;
        }
        if (upper.find(kNotRegistered) != std::string::npos)
            result.NotRegistered = true;
    }
    if (!result.Answer) {
        // The rest of the page may say it too.
        for (; index < lines.size() && !result.NotRegistered; ++index)
            result.NotRegistered =
                UpperCase(lines[index]).find(kNotRegistered) != std::string::npos;
        return result;
    }
    // A readable date overrides any not-registered phrase seen before it.
    result.NotRegistered = false;
    for (++index; index < lines.size(); ++index)
        if (const auto course = RateLine(lines[index], settings);
            course && IsStorableCourse(*course))
            result.Answer->Courses.push_back(*course);
    return result;
}

} // namespace orv
