#pragma once

#include "foundation/text/FormatSettings.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Dates are whole days counted from 30 December 1899, as the programs stored
// them; the fractional part, when any, is the time of day.
namespace orv {

using TDateTime = double;

struct TDateParts {
    int Year;
    int Month;
    int Day;
    auto operator<=>(const TDateParts&) const = default;
};

TDateTime EncodeDate(int year, int month, int day);
// All zero for a value outside 1 January 0001 to 31 December 9999 or NaN.
TDateParts DecodeDate(TDateTime date);
TDateTime Today();

// A date and time of the local clock, as file times were given to and taken
// from the programs, and the moment it names.
std::chrono::system_clock::time_point LocalDateTimeToTime(TDateTime dateTime);
TDateTime TimeToLocalDateTime(std::chrono::system_clock::time_point time);

// Two-digit day and month, four-digit year, joined by `separator` ("00.00.0000"
// for a value without a calendar date).
std::string FormatDateDMY(TDateTime date, char separator);
// Reads "D.M.YYYY" with the settings' date separator; nothing for a text that
// is not a real calendar date.
std::optional<TDateTime> ParseDateDMY(std::string_view text, const TFormatSettings& settings);

} // namespace orv
