#pragma once

#include <string>
#include <string_view>
#include <vector>

// The command-line tail the launcher gives the installer. Paths travel with
// every "\" doubled; the installer halves doubled separators again.
namespace orv {

// " /STARTUP=" and the quoted, escaped source directory without its "\".
std::string StartupOption(std::string_view sourceDir);
// The launcher's own arguments passed on: empty without any; else a blank,
// then each argument after a blank, quoted unless it holds a quote itself.
std::string PassedArguments(const std::vector<std::string>& arguments);
// " /UPGRADE /RNW=" and the quoted, escaped update file.
std::string UpgradeOption(std::string_view updateFile);

} // namespace orv
