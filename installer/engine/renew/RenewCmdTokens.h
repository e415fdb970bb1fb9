#pragma once

#include <string>
#include <string_view>
#include <vector>

// The tokens of one line of renew.cmd: characters with codes up to 32 stand
// between tokens; a token starting with a double quote runs to the next double
// quote (consumed, and to the end of the line when there is none), any other
// token to the next character with a code up to 32.
namespace orv {

std::vector<std::string> RenewCmdTokens(std::string_view line);

// The line RenewCmdTokens reads back as `tokens`: tokens that are empty or
// hold a character up to 32 (or start with a quote) are quoted. A token that
// would need quoting and holds a quote cannot be written: EOrvError.
std::string RenewCmdLine(const std::vector<std::string>& tokens);

} // namespace orv
