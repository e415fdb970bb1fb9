#pragma once

#include <string>

namespace orv {

// The full Windows path of the running program's file (GetModuleFileName of
// the program itself).
std::string ModuleFileName();

} // namespace orv
