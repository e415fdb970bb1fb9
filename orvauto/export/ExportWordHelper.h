#pragma once

#include "orvauto/export/ExportHelper.h"
#include "orvauto/export/RtfFile.h"

#include <optional>

// The export to a word processor: an RTF document in Courier New, 9 points,
// with the inputs and payments as borderless table rows.
namespace orv {

class TExportWordHelper : public TExportHelper {
public:
    using TExportHelper::TExportHelper;

    void AddTitle(std::string_view title) override;
    void AddPair(std::string_view label, std::string_view value, int width) override;
    void AddLine(std::string_view text) override;
    void AddPaymentRow(std::string_view label, std::optional<std::string_view> rate,
                       std::string_view val, std::string_view rub) override;
    void Start() override;
    void Close() override;
    std::string TakeDocument() override;

private:
    TRtfFile& Rtf();
    void AddCell(char alignment, std::string_view text);

    std::optional<TRtfFile> Writer;
};

} // namespace orv
