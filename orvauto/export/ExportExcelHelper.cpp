/*
 * Builds the spreadsheet in a TXlsStream held between Start and TakeDocument. Start writes the
 * header records, the column widths and two fonts. Each Add call then writes cells at the current
 * Row and moves it down. Titles and lines go to column 0 with blanks in the other four; labels go
 * to column 1 and values to columns 2 to 4. TakeDocument writes the end record, takes the bytes
 * and drops the stream, so a later Add fails until Start runs again.
 */
#include "orvauto/export/ExportExcelHelper.h"

#include "platform/text/TextTrim.h"

#include <array>

namespace orv {

namespace {

constexpr std::uint16_t kColumnCount = 5;
// The worksheet announces this many rows whatever the document holds.
constexpr std::uint16_t kAnnouncedRows = 28;
constexpr std::array<std::uint16_t, kColumnCount> kColumnCharacters = {15, 220, 120, 130, 130};
constexpr std::uint16_t kFontPoints = 10;
// Cells refer to fonts by these indices, which follow the order of the two WriteFont calls in
// Start: plain first, bold second.
constexpr std::uint8_t kPlainFont = 0;
constexpr std::uint8_t kBoldFont = 1;
constexpr std::size_t kSectionRuleWidth = 120;

} // namespace

// Only between Start and Close.
TXlsStream& TExportExcelHelper::Xls() {
    // value() throws std::bad_optional_access when there is no stream, that is, before Start or
    // after Close or TakeDocument.
    return Stream.value();
}

void TExportExcelHelper::Start() {
    TXlsStream& xls = Stream.emplace();
    // Resetting Row lets a reused helper start again at the top of the sheet.
    Row = 0;
    xls.WriteBof();
    // 1251 matches the code page the exporters write their texts in.
    xls.WriteCodePage(1251);
    xls.WriteDimensions(kAnnouncedRows, kColumnCount);
    for (std::uint16_t column = 0; column < kColumnCount; ++column)
        xls.WriteColumnWidth(column, kColumnCharacters[column]);
    xls.WriteFont(kFontPoints, 0, "Arial");
    xls.WriteFont(kFontPoints, kXlsFontBold, "Arial");
}

void TExportExcelHelper::Close() {
    Stream.reset();
}

std::string TExportExcelHelper::TakeDocument() {
    Xls().WriteEof();
    std::string document = Xls().Take();
    Stream.reset();
    return document;
}

void TExportExcelHelper::AddWideText(std::uint8_t font, std::string_view text) {
    Xls().WriteText(Row, 0, font, TXlsAlignment::Left, text);
    for (std::uint16_t column = 1; column < kColumnCount; ++column)
        Xls().WriteBlank(Row, column, kPlainFont);
    ++Row;
}

void TExportExcelHelper::AddTitle(std::string_view title) {
    AddWideText(kBoldFont, title);
}

void TExportExcelHelper::AddLine(std::string_view text) {
    AddWideText(kPlainFont, text);
}

void TExportExcelHelper::AddSection(std::string_view heading) {
    // This override frames sections with 120 asterisks, wider than the 95 of the shared version.
    const std::string rule(kSectionRuleWidth, '*');
    AddLine("");
    AddLine(rule);
    AddLine(" " + std::string(heading));
    AddLine(rule);
}

// The width only pads text lines; here the columns align the values, and the label is trimmed of
// the blanks written for the text export.
void TExportExcelHelper::AddPair(std::string_view label, std::string_view value, int /*width*/) {
    Xls().WriteText(Row, 1, kPlainFont, TXlsAlignment::Left, Trim(label));
    Xls().WriteText(Row, 2, kPlainFont, TXlsAlignment::Left, value);
    Xls().WriteBlank(Row, 3, kPlainFont);
    Xls().WriteBlank(Row, 4, kPlainFont);
    ++Row;
}

void TExportExcelHelper::AddPaymentRow(std::string_view label, std::optional<std::string_view> rate,
                                       std::string_view val, std::string_view rub) {
    Xls().WriteText(Row, 1, kPlainFont, TXlsAlignment::Left, Trim(label));
    // A missing rate becomes an empty text cell. Rubles go to column 3 before the value in column
    // 4, the same order as the text export.
    Xls().WriteText(Row, 2, kPlainFont, TXlsAlignment::Right, rate.value_or(""));
    Xls().WriteText(Row, 3, kPlainFont, TXlsAlignment::Right, rub);
    Xls().WriteText(Row, 4, kPlainFont, TXlsAlignment::Right, val);
    ++Row;
}

} // namespace orv
