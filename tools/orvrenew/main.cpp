/*
 * Runs orvrenew on the arguments under a TProgramRun and returns its status.
 */
#include "OrvRenew.h"
#include "foundation/run/ProgramRun.h"

#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const orv::TProgramRun run(orv::ESettingsChoice::None);
    const int status = orv::RunOrvRenew(args, std::cout, std::cerr);
    // A write error that shows up only at the flush still makes the run fail.
    if (!std::cout.flush()) {
        std::cerr << "orvrenew: cannot write to standard output\n";
        return 1;
    }
    return status;
}
