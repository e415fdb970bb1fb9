#pragma once

#include <string>

// The seven operations of the engine, with the codes the command line, the
// operation runner and the progress window share.
namespace orv {

enum TSetupOperation : int {
    opNone = 0,
    opInstall = 1,
    opUpdate = 2,
    opCheck = 3,
    opBuildDistr = 4,
    opStation = 5,
    opUninstall = 6,
    opRestore = 7,
};

bool IsSetupOperation(int kind);
// The operation's name ("Установка программы"), its accusative form
// ("установку программы") and the ending of its past participle ("а"), in
// the current language; empty for a code outside 1..7.
std::string OperationName(TSetupOperation kind);
std::string OperationAccusative(TSetupOperation kind);
std::string OperationEnding(TSetupOperation kind);

} // namespace orv
