#pragma once

#include "orvauto/export/ExportHelper.h"

#include <optional>
#include <vector>

// The export to Notepad: fixed-width lines of code page 1251 text, CR LF.
namespace orv {

class TExportTextHelper : public TExportHelper {
public:
    using TExportHelper::TExportHelper;

    void AddTitle(std::string_view title) override;
    void AddPair(std::string_view label, std::string_view value, int width) override;
    void AddLine(std::string_view text) override;
    void AddPaymentRow(std::string_view label, std::optional<std::string_view> rate,
                       std::string_view val, std::string_view rub) override;
    void Start() override;
    void Close() override;
    // Notepad first, then the application of text files.
    bool Open() override;
    std::string TakeDocument() override;

private:
    void Append(std::string line);

    // Code page 1251, so that every width counts bytes.
    std::vector<std::string> Lines;
};

} // namespace orv
