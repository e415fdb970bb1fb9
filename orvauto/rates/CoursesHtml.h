#pragma once

#include "foundation/text/FormatSettings.h"
#include "orvauto/rates/CoursesAnswer.h"

#include <optional>
#include <string_view>

// The daily rates as the central bank's printable page: the line with
// "установил с" and the date, then one line per currency ("036 AUD 1
// Австралийский доллар 33,1234": numeric code, letter code, nominal, name,
// rate). Only the 17 currencies the calculator offers are taken.
namespace orv {

struct THtmlCourses {
    std::optional<TCoursesAnswer> Answer; // nothing without a date line
    bool NotRegistered = false;           // no date, and the page says so
};

THtmlCourses ParseCoursesHtml(std::string_view page, const TFormatSettings& settings);

} // namespace orv
