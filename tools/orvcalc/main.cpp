// orvcalc: the customs payment calculation from the command line.

#include "foundation/core/Errors.h"
#include "foundation/files/SysFolders.h"
#include "platform/machine/PathMapping.h"
#include "platform/system/WinError.h"
#include "tools/orvcalc/CalcOptions.h"
#include "tools/orvcalc/CalcReport.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace orv;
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
    TCalculatorModel model(settings);
    try {
        model.Calculate(options.Inputs);
    } catch (const EOrvError& error) {
        if (options.Json)
            std::cout << CalcJsonError(error.what());
        else
            std::cerr << error.what() << "\n";
        return 2;
    }
    if (options.Export) {
        try {
            // Without --output the document goes where the calculator puts it,
            // but into the user's temporary folder, which outlives this run
            // for the application that opens it.
            const bool open = options.Output.empty();
            const std::string fileName =
                open ? GetTempDir() + std::string(ExportFileTitle(*options.Export))
                     : FullWindowsPath(options.Output);
            return ExportCalculation(*options.Export, options.Inputs, model, fileName, open) ? 0
                                                                                             : 1;
        } catch (const EOrvError& error) {
            std::cerr << error.what() << "\n";
        } catch (const EWinError& error) {
            std::cerr << error.what() << "\n";
        }
        return 1;
    }
    std::cout << (options.Json ? CalcJsonReport(model, options.Inputs)
                               : CalcTextReport(model, options.Inputs));
    return 0;
}
