#pragma once

#include <filesystem>
#include <string>

namespace orv {

// The full Windows path of the running program's file (GetModuleFileName of
// the program itself).
std::string ModuleFileName();

// The same file on the host, for the platform's own program search.
std::filesystem::path ModuleHostFile();

} // namespace orv
