/*
 * Serialises worksheet records into one byte string: each Write method packs its fields
 * little-endian into a data string, and Record prefixes the record number and the data length
 * before appending them to Bytes. Texts and font names are converted to code page 1251, cut to
 * kXlsMaxText and preceded by a single length byte. Nothing checks the order of calls, so the
 * records appear exactly as written, and Take empties the stream for a new file.
 */
#include "orvauto/export/XlsStrm.h"

#include "platform/text/CodePage1251.h"

namespace orv {

namespace {

constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kCodePage = 0x0042;
constexpr std::uint16_t kDimensions = 0x0200;
constexpr std::uint16_t kColumnWidth = 0x007D;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kBlank = 0x0001;
constexpr std::uint16_t kLabel = 0x0004;
constexpr std::uint16_t kEof = 0x000A;

// A column's width is kept in 1/256 of a character; the program always
// counted 36 units for each of its characters.
constexpr std::uint16_t kWidthUnitsPerCharacter = 36;

// Low byte first: 0x1234 gives 0x34, then 0x12.
void Put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void Put8(std::string& out, std::uint8_t value) {
    out += static_cast<char>(value);
}

// Row, column and the three attribute bytes of a cell: the blank flag, the
// font in the top two bits, no borders, and the alignment.
std::string CellHeader(std::uint16_t row, std::uint16_t column, bool blank, std::uint8_t font,
                       std::uint8_t alignment) {
    std::string data;
    Put16(data, row);
    Put16(data, column);
    Put8(data, blank ? 0x80 : 0x00);
    // The font index times 64 lands in the top two bits: 1 gives 0x40, 3 gives 0xC0.
    Put8(data, static_cast<std::uint8_t>(font * 64));
    Put8(data, alignment);
    return data;
}

} // namespace

void TXlsStream::Record(std::uint16_t number, std::string_view data) {
    Put16(Bytes, number);
    // The length is cast to 16 bits, so data must stay below 65536 bytes; every record written
    // here is far shorter.
    Put16(Bytes, static_cast<std::uint16_t>(data.size()));
    Bytes += data;
}

void TXlsStream::WriteBof() {
    std::string data;
    Put16(data, 0);
    Put16(data, 0x0010);
    Put16(data, 0);
    Record(kBof, data);
}

void TXlsStream::WriteCodePage(std::uint16_t codePage) {
    std::string data;
    Put16(data, codePage);
    Record(kCodePage, data);
}

void TXlsStream::WriteDimensions(std::uint16_t rows, std::uint16_t columns) {
    std::string data;
    Put16(data, 0);
    Put16(data, rows);
    Put16(data, 0);
    Put16(data, columns);
    Put16(data, 0);
    Record(kDimensions, data);
}

void TXlsStream::WriteColumnWidth(std::uint16_t column, std::uint16_t characters) {
    std::string data;
    Put16(data, column);
    Put16(data, column);
    // 20 characters give 720 units.
    Put16(data, static_cast<std::uint16_t>(characters * kWidthUnitsPerCharacter));
    data.append(5, '\0');
    Record(kColumnWidth, data);
}

void TXlsStream::WriteFont(std::uint16_t points, std::uint16_t options, std::string_view name) {
    std::string bytes = Utf8ToCp1251(name);
    bytes.resize(std::min(bytes.size(), kXlsMaxText));
    std::string data;
    // Stored in twentieths of a point: 9 points give 180.
    Put16(data, static_cast<std::uint16_t>(points * 20));
    Put16(data, options);
    Put8(data, static_cast<std::uint8_t>(bytes.size()));
    Record(kFont, data + bytes);
}

void TXlsStream::WriteBlank(std::uint16_t row, std::uint16_t column, std::uint8_t font) {
    Record(kBlank, CellHeader(row, column, true, font, 0));
}

void TXlsStream::WriteText(std::uint16_t row, std::uint16_t column, std::uint8_t font,
                           TXlsAlignment alignment, std::string_view text) {
    std::string bytes = Utf8ToCp1251(text);
    // Code page 1251 has one byte per character, so the cut never splits a character, and the
    // length fits the single byte written next.
    bytes.resize(std::min(bytes.size(), kXlsMaxText));
    std::string data = CellHeader(row, column, false, font, static_cast<std::uint8_t>(alignment));
    Put8(data, static_cast<std::uint8_t>(bytes.size()));
    Record(kLabel, data + bytes);
}

void TXlsStream::WriteEof() {
    Record(kEof, {});
}

std::string TXlsStream::Take() {
    // Bytes is cleared after the move because a moved-from string's contents are unspecified.
    std::string bytes = std::move(Bytes);
    Bytes.clear();
    return bytes;
}

} // namespace orv
