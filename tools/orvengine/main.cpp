#include "OrvEngine.h"
#include "foundation/run/ProgramRun.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    int status = 0;
    // The run itself may fail, for a program the machine's drives cannot reach.
    try {
        const orv::TProgramRun run(orv::ESettingsChoice::None);
        status = orv::RunOrvEngine(args, std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "orvengine: " << error.what() << '\n';
        return 1;
    }
    if (!std::cout.flush()) {
        std::cerr << "orvengine: cannot write to standard output\n";
        return 1;
    }
    return status;
}
