/*
 * Parses the central bank's XML daily-rates document into a dated list of rates. The raw bytes are
 * first converted to UTF-8 by the encoding that the XML declaration names, then loaded with
 * pugixml. The root must be ValCurs and carry a readable Date. Each element child becomes one
 * rate, and only those that IsStorableCourse accepts are kept. A failure before the children are
 * read gives no answer at all.
 */
#include "orvauto/rates/CoursesXml.h"

#include "calc/PaymentRates.h"
#include "platform/text/CodePage1251.h"
#include "platform/text/CyrillicCodePages.h"
#include "platform/text/TextCase.h"
#include "platform/text/TextTrim.h"

#include <charconv>
#include <pugixml.hpp>

namespace orv {

namespace {

// The encoding the XML declaration names; empty when it names none.
std::string DeclaredEncoding(std::string_view bytes) {
    // Only a declaration at the very first byte counts. After a byte-order mark or a leading blank
    // the result is empty, and the document is then taken as UTF-8.
    if (!bytes.starts_with("<?xml"))
        return {};
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const std::size_t name = declaration.find("encoding");
    if (name == std::string_view::npos)
        return {};
    const std::size_t quote = declaration.find_first_of("\"'", name);
    if (quote == std::string_view::npos)
        return {};
    const std::size_t end = declaration.find(declaration[quote], quote + 1);
    if (end == std::string_view::npos)
        return {};
    return LowerCase(declaration.substr(quote + 1, end - quote - 1));
}

// The document as UTF-8, or nothing for an encoding we cannot read.
std::optional<std::string> DocumentText(std::string_view bytes) {
    const std::string encoding = DeclaredEncoding(bytes);
    // No declared encoding means UTF-8, the XML default.
    if (encoding.empty() || encoding == "utf-8")
        return std::string(bytes);
    if (encoding == "windows-1251" || encoding == "cp1251")
        return Cp1251ToUtf8(bytes);
    if (encoding == "koi8-r")
        return Koi8rToUtf8(bytes);
    if (encoding == "cp866" || encoding == "ibm866")
        return Cp866ToUtf8(bytes);
    return std::nullopt;
}

// dd.mm.yyyy; a two-digit year is 20yy up to 50 and 19yy above.
std::optional<TDateTime> AnswerDate(std::string_view text) {
    // A last part of one or two digits is widened to four digits: 50 becomes 2050, 51 becomes
    // 1951. A four-digit year is left to ParseDateDMY.
    text = Trim(text);
    std::string full(text);
    const std::size_t last = text.rfind('.');
    if (last != std::string_view::npos && text.size() - last - 1 >= 1 &&
        text.size() - last - 1 <= 2) {
        int year = 0;
        const std::string_view digits = text.substr(last + 1);
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), year);
        if (error == std::errc() && end == digits.data() + digits.size() && year >= 0)
            full = std::string(text.substr(0, last + 1)) +
                   std::to_string(year <= 50 ? 2000 + year : 1900 + year);
    }
    TFormatSettings dotted;
    dotted.DateSeparator = '.';
    return ParseDateDMY(full, dotted);
}

// A leading plus sign is removed first because from_chars rejects it. Anything unreadable gives 0,
// and the rate is still passed to IsStorableCourse with that nominal.
long long Nominal(std::string_view text) {
    text = Trim(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

} // namespace

std::optional<TCoursesAnswer> ParseCoursesXml(std::string_view bytes,
                                              const TFormatSettings& settings) {
    const auto text = DocumentText(bytes);
    if (!text)
        return std::nullopt;
    pugi::xml_document document;
    // The text is already UTF-8, so the encoding is given explicitly and the declaration's
    // encoding is not applied a second time.
    if (!document.load_buffer(text->data(), text->size(), pugi::parse_default, pugi::encoding_utf8))
        return std::nullopt;
    const pugi::xml_node root = document.document_element();
    if (!SameText(root.name(), "ValCurs"))
        return std::nullopt;
    const auto date = AnswerDate(root.attribute("Date").value());
    if (!date)
        return std::nullopt;

    TCoursesAnswer answer{*date, {}};
    // Text and comment nodes are skipped. A missing child yields an empty value from child_value.
    for (const pugi::xml_node entry : root.children()) {
        if (entry.type() != pugi::node_element)
            continue;
        TCourse course;
        course.NumCode = entry.child_value("NumCode");
        course.CharCode = entry.child_value("CharCode");
        course.Nominal = Nominal(entry.child_value("Nominal"));
        course.Value = ReadRateText(entry.child_value("Value"), settings);
        if (IsStorableCourse(course))
            answer.Courses.push_back(std::move(course));
    }
    return answer;
}

} // namespace orv
