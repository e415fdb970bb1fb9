#pragma once

#include <optional>
#include <string>
#include <string_view>

// One export document is built by one exporter through a fixed sequence of
// calls (AutoExport); the text, word-processor and spreadsheet exporters
// differ only in how they write each call. Texts come in as UTF-8; each
// exporter writes them in code page 1251.
namespace orv {

class TExportHelper {
public:
    // `fileName`: the Windows path of the document.
    explicit TExportHelper(std::string fileName) : Target(std::move(fileName)) {}
    virtual ~TExportHelper() = default;
    TExportHelper(const TExportHelper&) = delete;
    TExportHelper& operator=(const TExportHelper&) = delete;

    // The operations in the order of the maker's class.
    virtual void AddSection(std::string_view heading);
    virtual void AddTitle(std::string_view title) = 0;
    virtual void AddPair(std::string_view label, std::string_view value, int width) = 0;
    virtual void AddLine(std::string_view text) = 0;
    // A row without a rate cell (the final costs) has no `rate`.
    virtual void AddPaymentRow(std::string_view label, std::optional<std::string_view> rate,
                               std::string_view val, std::string_view rub) = 0;
    // Creates the output.
    virtual void Start() = 0;
    // Frees the output; a document not finished by then is never written.
    virtual void Close() = 0;
    // Shows the document to the user; false (after the message) when no
    // application starts.
    virtual bool Open();
    // Replaces the file with the completed document (written beside and
    // renamed, so a failure leaves the previous file whole) and returns its
    // name. Raises ESystemError when the file cannot be written.
    virtual std::string Finish();

    // Completes the document and hands over its bytes; the output is spent.
    virtual std::string TakeDocument() = 0;

    const std::string& FileName() const { return Target; }

private:
    std::string Target;
};

// A line of 95 asterisks or underscores frames the titles and sections of
// the text and word-processor documents.
inline constexpr std::size_t kExportRuleWidth = 95;

} // namespace orv
