#pragma once

#include <string>
#include <string_view>
#include <vector>

// Windows command lines as the programs build them, turned into the argument
// vectors that Linux executes directly (no shell ever sees them).
namespace orv {

// Splits by the rules of the Windows C runtime: the program name ends at the
// first blank outside quotes and takes quotes literally as delimiters; in the
// arguments, 2n backslashes before a quote give n backslashes and the quote
// opens or closes a quoted part, 2n+1 give n backslashes and a literal quote,
// "" inside a quoted part gives a literal quote, and other backslashes stay.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Quotes one argument (not the program name) so that SplitCommandLine gives
// it back unchanged.
std::string QuoteArgument(std::string_view argument);

} // namespace orv
