#pragma once

#include <string>

// The user's number and date conventions. Everything that formats or parses a
// number or a date takes them as a value, so nothing depends on the process's
// locale.
namespace orv {

struct TFormatSettings {
    std::string DecimalSeparator = ".";
    std::string ThousandSeparator; // empty: digits are not grouped
    // The programs set these for the whole process at start.
    std::string ShortDateFormat = "DD.MM.YYYY";
    char DateSeparator = '.';
    std::string CurrencyString;

    // The environment's locale with the programs' overrides applied.
    static TFormatSettings FromEnvironment();
    // Russian conventions as Windows had them: decimal comma, no-break space
    // between thousands.
    static TFormatSettings Russian();
};

} // namespace orv
