#pragma once

#include "orvauto/rates/CoursesDownload.h"
#include "tools/orvcalc/CalcOptions.h"

#include <iosfwd>

// orvcalc's work with the rates cache: the download, the rates of a date and
// the rate fields filled from the cache.
namespace orv {

// The download's questions on the terminal, answered yes with `--yes` and no
// when nobody can answer; its messages on the output.
class TTerminalDownloadUi : public TCoursesDownloadUi {
public:
    TTerminalDownloadUi(bool answerYes, std::ostream& out, std::ostream& status);
    bool AskYesNo(std::string_view question) override;
    void ShowStatus(std::string_view text) override;
    void HideStatus() override {}
    bool StopRequested() override { return false; }
    void ShowInformation(std::string_view text) override;

private:
    bool AnswerYes;
    std::ostream& Out;
    std::ostream& Status;
};

// The options' cache folder as a Windows path.
std::string CalcCoursesFolder(const TCalcOptions& options);

// Fills the four rate texts and the quantity from the cache for `date`.
// Raises EOrvError naming the currency when the euro or the cost currency
// is missing.
void FillCalcRatesFromCache(TCalcOptions& options, TDateTime date, const TFormatSettings& settings);

// The cached rates of a date as text lines or JSON. Raises EOrvError when the
// cache has no file of the date.
std::string CalcRatesReport(const TCalcOptions& options, TDateTime date,
                            const TFormatSettings& settings);

} // namespace orv
