#pragma once

#include "foundation/text/DateTools.h"
#include "foundation/text/FormatSettings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rates cache: one ini file per rate date in the "Courses" folder, named
// from the day before the date ("20140424.ini" holds the rates of 25 April
// 2014), section "Courses", key the currency code, value the numeric code,
// the nominal and the rate for the nominal ("840 1 35,5012"). The rouble is
// never stored.
namespace orv {

inline constexpr std::string_view kCoursesSection = "Courses";

// One quoted currency as the cache stores it.
struct TCourse {
    std::string CharCode;
    std::string NumCode;
    long long Nominal = 0;
    long double Value = 0; // roubles for `Nominal` units
};

// The rate of a currency as the lookup answers it.
struct TCourseRate {
    long double Rate = 0;
    long long Nominal = 0;
};

// The program folder's "Courses" folder, without "\".
std::string DefaultCoursesFolder();

// folder + "\" + "yyyymmdd.ini" of the day before `date`.
std::string CoursesFilePath(std::string_view folder, TDateTime date);
bool CoursesFileExists(std::string_view folder, TDateTime date);

// The value of a key: "numcode nominal rate". Nothing unless the nominal
// reads as a whole number and the rate as a rate text.
std::optional<TCourseRate> ReadCourseValue(std::string_view value, const TFormatSettings& settings);

// "RUR" is always 1 for 1. Any other code: nothing when the file, the key or
// a field is missing or unreadable.
std::optional<TCourseRate> LookupCourse(std::string_view folder, TDateTime date,
                                        std::string_view code, const TFormatSettings& settings);

// Every key of the cache file's section with its value, in file order; keys
// whose value does not read are left out. `fileBytes` is the file as stored
// (code page 1251).
std::vector<std::pair<std::string, TCourseRate>> ReadCoursesFile(std::string_view fileBytes,
                                                                 const TFormatSettings& settings);

// The courses of the cache file of a date; nothing without the file.
std::optional<std::vector<std::pair<std::string, TCourseRate>>>
CachedCourses(std::string_view folder, TDateTime date, const TFormatSettings& settings);

// A course the cache takes: numeric and letter code present, a nominal of at
// least 1, a rate above 0, and a letter code that reads back as its key.
bool IsStorableCourse(const TCourse& course);

// The whole cache file of the given courses, as it is stored.
std::string CoursesFileText(const std::vector<TCourse>& courses, const TFormatSettings& settings);

// Writes the file (of storable courses) beside its place and renames it over, so a reader finds the
// whole file or none. Raises EWinError.
void WriteCoursesFile(std::string_view path, const std::vector<TCourse>& courses,
                      const TFormatSettings& settings);

} // namespace orv
