/*
 * Checks the exact bytes the three export helpers produce: plain text, RTF and a binary
 * spreadsheet. Each helper is started with Start, filled with titles, lines, pairs and payment
 * rows, and read back with TakeDocument. Expected text and RTF are written in UTF-8 and converted
 * with Utf8ToCp1251 before comparing; spreadsheet bytes are spelled out in hex.
 */
#include "orvauto/export/ExportExcelHelper.h"
#include "orvauto/export/ExportTextHelper.h"
#include "orvauto/export/ExportWordHelper.h"
#include "platform/text/CodePage1251.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Bytes from pairs of hexadecimal digits; blanks are for reading only.
std::string Hex(std::string_view digits) {
    std::string bytes;
    // Blanks are skipped only between pairs. Each two digits become one byte, so "0A00" gives the
    // bytes 10 and 0.
    for (std::size_t i = 0; i < digits.size();) {
        if (digits[i] == ' ') {
            ++i;
            continue;
        }
        bytes += static_cast<char>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16));
        i += 2;
    }
    return bytes;
}

TEST(TextExport, PadsByBytesOfTheCodePageAndLeavesAMissingRateOut) {
    TExportTextHelper text("C:\\orvauto.txt");
    text.Start();
    // Labels start two blanks in and are padded to 25 by bytes of code page 1251, where a Cyrillic
    // letter and the no-break space each count as one byte. A label already longer than 25 is not
    // cut, and the value follows it at once. In payment rows the fourth argument is printed before
    // the third, and an empty or missing second argument adds nothing.
    text.AddPair("Очень длинная подпись без обрезки:", "да", 25);
    text.AddPair("Ёж:", "1\u00a0000", 25);
    text.AddPaymentRow(" Всего: ", "", "2\u00a0000,00 EUR", "1\u00a0000,00 РУБ");
    text.AddPaymentRow(" Итог: ", std::nullopt, "3 EUR", "4 РУБ");
    const std::string expected = "  Очень длинная подпись без обрезки:да\r\n"
                                 "  Ёж:                      1\u00a0000\r\n"
                                 " Всего:                              1\u00a0000,00 РУБ"
                                 "         2\u00a0000,00 EUR\r\n"
                                 " Итог:                 4 РУБ                3 EUR\r\n";
    EXPECT_EQ(text.TakeDocument(), Utf8ToCp1251(expected));
}

TEST(WordExport, EscapesTextButNotTheTitleAndEndsWithTheBrace) {
    TExportWordHelper word("C:\\orvauto.rtf");
    word.Start();
    word.AddTitle("{Ц}");
    word.AddLine("a{b}c\\d\r\ne");
    word.AddPair(" {метка} ", "\\", 25);
    // Line text has braces and backslashes escaped and CR LF turned into \par. The title goes into
    // a bold group as given, braces included. A pair becomes a two-cell table row with its label
    // trimmed.
    const std::string expected =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 Courier "
        "New;}}\\pard\\plain \\ql \\f0 \\fs18 {\\b {Ц}}\\par a\\{b\\}c\\\\d\\par e\\par \r\n"
        "\\trowd\\trleft300 \\cellx3000 \\cellx9600 \\intbl \\ql \\{метка\\}\\cell \\ql "
        "\\\\\\cell \\row \\pard }\r\n";
    EXPECT_EQ(word.TakeDocument(), Utf8ToCp1251(expected));
}

TEST(WordExport, ALongTextStaysOneLineAndTheNextTokenStartsAnother) {
    TExportWordHelper word("C:\\orvauto.rtf");
    word.Start();
    const std::string longText(200, 'x');
    word.AddLine(longText);
    const std::string header =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 Courier "
        "New;}}\\pard\\plain \\ql \\f0 \\fs18 ";
    // Two hundred characters with no break are not wrapped. The text sits on a line of its own,
    // and the closing \par starts another.
    EXPECT_EQ(word.TakeDocument(), header + "\r\n" + longText + "\r\n\\par }\r\n");
}

// Start of file, code page 1251, dimensions, the five column widths and the two fonts.
const std::string kXlsHeader = Hex("0908 0600 0000 1000 0000"
                                   "4200 0200 E304"
                                   "0002 0A00 0000 1C00 0000 0500 0000"
                                   "7D00 0B00 0000 0000 1C02 0000000000"
                                   "7D00 0B00 0100 0100 F01E 0000000000"
                                   "7D00 0B00 0200 0200 E010 0000000000"
                                   "7D00 0B00 0300 0300 4812 0000000000"
                                   "7D00 0B00 0400 0400 4812 0000000000"
                                   "3100 0A00 C800 0000 05 417269616C"
                                   "3100 0A00 C800 0100 05 417269616C");

TEST(ExcelExport, CutsATextAt255BytesOfTheCodePage) {
    TExportExcelHelper excel("C:\\orvauto.xls");
    excel.Start();
    std::string longText;
    for (int i = 0; i < 300; ++i)
        longText += "Ж";
    excel.AddTitle(longText);
    // The title of 300 Cyrillic letters keeps only 255 bytes in the expected record, one byte per
    // letter in code page 1251.
    const std::string expected = kXlsHeader + Hex("0400 0701 0000 0000 00 40 01 FF") +
                                 std::string(255, '\xC6') + Hex("0100 0700 0000 0100 80 00 00") +
                                 Hex("0100 0700 0000 0200 80 00 00") +
                                 Hex("0100 0700 0000 0300 80 00 00") +
                                 Hex("0100 0700 0000 0400 80 00 00") + Hex("0A00 0000");
    EXPECT_EQ(excel.TakeDocument(), expected);
}

TEST(ExcelExport, PairsAndRowsFillTheirColumnsRowByRow) {
    TExportExcelHelper excel("C:\\orvauto.xls");
    excel.Start();
    excel.AddPair(" Я: ", "1", 25);
    excel.AddPaymentRow(" Б ", std::nullopt, "2", "3");
    // The expected records follow the helper's write order: the pair's cells first, then the
    // payment row's, then the end record.
    const std::string expected =
        kXlsHeader + Hex("0400 0A00 0000 0100 00 00 01 02 DF3A") +
        Hex("0400 0900 0000 0200 00 00 01 01 31") + Hex("0100 0700 0000 0300 80 00 00") +
        Hex("0100 0700 0000 0400 80 00 00") + Hex("0400 0900 0100 0100 00 00 01 01 C1") +
        Hex("0400 0800 0100 0200 00 00 03 00") + Hex("0400 0900 0100 0300 00 00 03 01 33") +
        Hex("0400 0900 0100 0400 00 00 03 01 32") + Hex("0A00 0000");
    EXPECT_EQ(excel.TakeDocument(), expected);
}

} // namespace
} // namespace orv
