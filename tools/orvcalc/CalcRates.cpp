/*
 * Links orvcalc to the rates cache. It provides a terminal implementation of the download's
 * questions and messages, resolves the cache folder from the options, fills the rate fields from
 * the cached file of a date, and lists that file's rates as text or JSON. Missing rates or files
 * raise EOrvError with a finished message.
 */
#include "tools/orvcalc/CalcRates.h"

#include "foundation/core/Errors.h"
#include "foundation/processes/WinTools.h"
#include "foundation/text/NumberFormat.h"
#include "orvauto/rates/CacheRates.h"
#include "orvauto/rates/CoursesCache.h"
#include "platform/machine/PathMapping.h"
#include "tools/orvcalc/CalcReport.h"

#include <ostream>

namespace orv {

TTerminalDownloadUi::TTerminalDownloadUi(bool answerYes, std::ostream& out, std::ostream& status)
    : AnswerYes(answerYes), Out(out), Status(status) {}

bool TTerminalDownloadUi::AskYesNo(std::string_view question) {
    // With --yes, the question is echoed with its answer to the status stream. Otherwise the
    // namespace-level AskYesNo is called, qualified so it does not recurse into this method.
    if (AnswerYes) {
        Status << question << " Да\n";
        return true;
    }
    return orv::AskYesNo(question);
}

void TTerminalDownloadUi::ShowStatus(std::string_view text) {
    Status << text << "\n";
}

void TTerminalDownloadUi::ShowInformation(std::string_view text) {
    Out << text << "\n";
}

std::string CalcCoursesFolder(const TCalcOptions& options) {
    // An empty CoursesDir means the default folder; a given one is turned into a full Windows
    // path.
    return options.CoursesDir.empty() ? DefaultCoursesFolder()
                                      : FullWindowsPath(options.CoursesDir);
}

void FillCalcRatesFromCache(TCalcOptions& options, TDateTime date,
                            const TFormatSettings& settings) {
    TCalculationInputs& in = options.Inputs;
    const TCacheRatesFill fill =
        FillRatesFromCache(in.Rates, date, in.Date, CalcCoursesFolder(options), settings);
    // A non-empty MissingCode means the fill found no rate for that currency on the date.
    if (!fill.MissingCode.empty())
        throw EOrvError("orvcalc: нет курса валюты " + fill.MissingCode + " на " +
                        FormatDateDMY(date, '.') + " в каталоге курсов валют");
}

std::string CalcRatesReport(const TCalcOptions& options, TDateTime date,
                            const TFormatSettings& settings) {
    const auto courses = CachedCourses(CalcCoursesFolder(options), date, settings);
    if (!courses)
        throw EOrvError("orvcalc: нет файла курсов валют на " + FormatDateDMY(date, '.'));
    if (!options.Json) {
        std::string out;
        for (const auto& [code, rate] : *courses)
            out += code + " " + std::to_string(rate.Nominal) + " " +
                   FormatFloat(kCoursePicture, rate.Rate, settings) + "\n";
        return out;
    }
    // Each entry is preceded by a newline, and by a comma before every entry after the first. For
    // example, the output begins {"date": "25.04.2014", "rates": {, then a newline and "USD":
    // {"nominal": 1, … An empty cache file gives "rates": {}} on one line.
    std::string out = "{\"date\": " + JsonString(FormatDateDMY(date, '.')) + ", \"rates\": {";
    for (std::size_t i = 0; i < courses->size(); ++i) {
        const auto& [code, rate] = (*courses)[i];
        out += (i == 0 ? "\n  " : ",\n  ") + JsonString(code) +
               ": {\"nominal\": " + std::to_string(rate.Nominal) +
               ", \"rate\": " + JsonNumber(rate.Rate) + "}";
    }
    return out + (courses->empty() ? "}}\n" : "\n}}\n");
}

} // namespace orv
