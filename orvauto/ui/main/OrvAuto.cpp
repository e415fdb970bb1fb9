/*
 * Entry point: passes the command line to RunOrvAuto and returns its result.
 */
#include "orvauto/ui/OrvAutoProgram.h"

int main(int argc, char** argv) {
    return orv::RunOrvAuto(argc, argv);
}
