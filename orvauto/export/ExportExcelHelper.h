#pragma once

#include "orvauto/export/ExportHelper.h"
#include "orvauto/export/XlsStrm.h"

#include <cstdint>
#include <optional>

// The export to a spreadsheet: one worksheet of five columns, titles and
// lines in the first, labels in the second, values right of them.
namespace orv {

class TExportExcelHelper : public TExportHelper {
public:
    using TExportHelper::TExportHelper;

    void AddSection(std::string_view heading) override;
    void AddTitle(std::string_view title) override;
    void AddPair(std::string_view label, std::string_view value, int width) override;
    void AddLine(std::string_view text) override;
    void AddPaymentRow(std::string_view label, std::optional<std::string_view> rate,
                       std::string_view val, std::string_view rub) override;
    void Start() override;
    void Close() override;
    std::string TakeDocument() override;

private:
    TXlsStream& Xls();
    // A text in the first column and blanks in the rest, then the next row.
    void AddWideText(std::uint8_t font, std::string_view text);

    std::optional<TXlsStream> Stream;
    std::uint16_t Row = 0;
};

} // namespace orv
