#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The record stream of the spreadsheet export: the old Excel file of one
// worksheet, each record a 16-bit number, a 16-bit data length and the data,
// little-endian. Texts come in as UTF-8 and are written in code page 1251.
namespace orv {

enum class TXlsAlignment : std::uint8_t { Left = 1, Centred = 2, Right = 3 };

// Option bits of a font.
inline constexpr std::uint16_t kXlsFontBold = 1;

// The longest text a cell holds, in bytes; longer texts are cut.
inline constexpr std::size_t kXlsMaxText = 255;

class TXlsStream {
public:
    void WriteBof();
    // The code page of the texts (1251). Without it a reader decodes them in
    // its own system's code page, as Excel on a Russian Windows did.
    void WriteCodePage(std::uint16_t codePage);
    void WriteDimensions(std::uint16_t rows, std::uint16_t columns);
    void WriteColumnWidth(std::uint16_t column, std::uint16_t characters);
    void WriteFont(std::uint16_t points, std::uint16_t options, std::string_view name);
    void WriteBlank(std::uint16_t row, std::uint16_t column, std::uint8_t font);
    void WriteText(std::uint16_t row, std::uint16_t column, std::uint8_t font,
                   TXlsAlignment alignment, std::string_view text);
    void WriteEof();

    // Hands over the bytes written so far.
    std::string Take();

private:
    void Record(std::uint16_t number, std::string_view data);

    std::string Bytes;
};

} // namespace orv
