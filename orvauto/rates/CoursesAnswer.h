#pragma once

#include "foundation/text/DateTools.h"
#include "orvauto/rates/CoursesCache.h"

#include <vector>

namespace orv {

// What the central bank answered: the date its rates are of and the courses
// the cache takes.
struct TCoursesAnswer {
    TDateTime Date = 0;
    std::vector<TCourse> Courses;
};

} // namespace orv
