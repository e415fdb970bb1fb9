/*
 * Runs orvpatch on the arguments after the program name. A failed flush of standard output turns
 * any status into 1.
 */
#include "PatchTool.h"

#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = orv::RunOrvPatch(args, std::cout, std::cerr);
    if (!std::cout.flush()) {
        std::cerr << "orvpatch: cannot write to standard output\n";
        return 1;
    }
    return status;
}
