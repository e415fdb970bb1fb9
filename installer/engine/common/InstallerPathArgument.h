#pragma once

#include <string>
#include <string_view>

// Paths on the command lines that start orvsetup travel with every "\"
// doubled and in double quotes; orvsetup halves doubled separators again.
namespace orv {

std::string EscapeInstallerPath(std::string_view path);
// The escaped path in double quotes.
std::string QuotedInstallerPath(std::string_view path);

} // namespace orv
