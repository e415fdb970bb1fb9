// orvcalc: the customs payment calculation from the command line.

#include "foundation/core/Errors.h"
#include "foundation/files/SysFolders.h"
#include "foundation/run/ProgramRun.h"
#include "orvauto/rates/CoursesSettings.h"
#include "platform/machine/PathMapping.h"
#include "platform/system/WinError.h"
#include "tools/orvcalc/CalcOptions.h"
#include "tools/orvcalc/CalcRates.h"
#include "tools/orvcalc/CalcReport.h"

#include <iostream>
#include <memory>

namespace {

using namespace orv;

// In JSON mode the error goes to stdout as an {"error": ...} object, so a caller reading stdout
// still gets JSON. Otherwise the plain text goes to stderr.
void ReportError(const TCalcOptions& options, const std::string& text) {
    if (options.Json)
        std::cout << CalcJsonError(text);
    else
        std::cerr << text << "\n";
}

// Downloads the rates of the calculation date into the cache; the date
// becomes the one the rates are of. False when nothing was loaded.
bool DownloadRates(const TCalcOptions& options, TDateTime& date, const TFormatSettings& settings) {
    // The run object is created before ProgIni is read and lives until the download ends.
    const TProgramRun run(ESettingsChoice::Auto);
    TCoursesDownloadSettings download = ReadCoursesDownloadSettings(*ProgIni());
    if (!options.RatesHost.empty())
        download.CbrHost = options.RatesHost;
    TCoursesDownloadHelper helper(download, {CalcCoursesFolder(options), ProgramTempPath()},
                                  settings);
    // In JSON mode the download dialogue goes to stderr, which keeps stdout for the JSON alone.
    TTerminalDownloadUi ui(options.Yes, options.Json ? std::cerr : std::cout, std::cerr);
    return helper.Download(date, ui);
}

} // namespace

// Exit statuses: 1 for bad options or a failed export, 2 when the calculation throws, 3 when
// downloading or loading the rates fails or is aborted, and 0 otherwise.
int main(int argc, char** argv) {
    const TFormatSettings settings = TFormatSettings::FromEnvironment();
    TCalcOptions options;
    try {
        options =
            ParseCalcOptions(std::vector<std::string>(argv + 1, argv + argc), settings, Today());
    } catch (const EOrvError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    if (options.Help) {
        std::cout << kCalcUsage;
        return 0;
    }
    // ratesDate starts at the calculation date and may be moved by DownloadRates to the date the
    // rates are of. options.Inputs.Date itself is left unchanged.
    TDateTime ratesDate = options.Inputs.Date;
    try {
        if (options.Download && !DownloadRates(options, ratesDate, settings))
            return 3;
        // --rates prints the rates and stops before any calculation.
        if (options.Rates) {
            std::cout << CalcRatesReport(options, ratesDate, settings);
            return 0;
        }
        // The cache is read for ratesDate. A download without the cache option ends here with
        // status 0 and no calculation.
        if (options.FromCache)
            FillCalcRatesFromCache(options, ratesDate, settings);
        else if (options.Download)
            return 0;
    } catch (const EAbort&) {
        return 3;
    } catch (const std::exception& error) {
        ReportError(options, error.what());
        return 3;
    }
    TCalculatorModel model(settings);
    try {
        model.Calculate(options.Inputs);
    } catch (const EOrvError& error) {
        ReportError(options, error.what());
        return 2;
    }
    if (options.Export) {
        try {
            // Without --output the document goes where the calculator puts it,
            // but into the user's temporary folder, which outlives this run
            // for the application that opens it.
            const bool open = options.Output.empty();
            // Without --output the file goes to the temporary folder under the export's own title,
            // and open is true. With --output the given path is made absolute.
            const std::string fileName =
                open ? GetTempDir() + std::string(ExportFileTitle(*options.Export))
                     : FullWindowsPath(options.Output);
            // Status 0 when ExportCalculation returns true and 1 when it returns false. An
            // exception falls through to the return of 1 below.
            return ExportCalculation(*options.Export, options.Inputs, model, fileName, open) ? 0
                                                                                             : 1;
        } catch (const EOrvError& error) {
            std::cerr << error.what() << "\n";
        } catch (const EWinError& error) {
            std::cerr << error.what() << "\n";
        }
        return 1;
    }
    // With no export, exactly one report is printed, chosen by --json.
    std::cout << (options.Json ? CalcJsonReport(model, options.Inputs)
                               : CalcTextReport(model, options.Inputs));
    return 0;
}
