// orvcalc: the customs payment calculation from the command line.

#include "foundation/core/Errors.h"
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
    std::cout << (options.Json ? CalcJsonReport(model, options.Inputs)
                               : CalcTextReport(model, options.Inputs));
    return 0;
}
