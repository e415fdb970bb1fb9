#pragma once

#include "calc/CalculationInputs.h"
#include "foundation/text/FormatSettings.h"
#include "orvauto/export/AutoExport.h"

#include <optional>
#include <string>
#include <vector>

// The options of orvcalc: every one optional, the defaults those of the
// calculator's first start.
namespace orv {

struct TCalcOptions {
    TCalculationInputs Inputs;
    bool Json = false;
    bool Help = false;
    std::optional<TExportKind> Export;
    // The document's place as given (a host or Windows path); empty: the
    // temporary folder, and the document is opened.
    std::string Output;
    // The rates cache and the download.
    bool Download = false;
    bool Yes = false;       // questions of the download answered yes
    std::string RatesHost;  // instead of the setting "CbrHost"
    std::string CoursesDir; // instead of the program folder's "Courses" (as given)
    bool FromCache = false;
    bool Rates = false;
};

// Raises EOrvError with a finished text for an unknown option, a missing
// value, a value out of its range, or --output without --export. Number values may use the locale's
// decimal separator, a point or a comma; they reach the inputs in the
// locale's form.
TCalcOptions ParseCalcOptions(const std::vector<std::string>& arguments,
                              const TFormatSettings& settings, TDateTime today);

extern const char* const kCalcUsage;

} // namespace orv
