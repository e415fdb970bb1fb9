// The printable rates page: the HTML-to-lines reading and the rate lines.

#include "fuzz/FuzzCheck.h"
#include "orvauto/rates/CoursesHtml.h"
#include "orvauto/rates/HtmlLines.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once and reused by every input, since it is static.
    static const orv::TFormatSettings settings = orv::TFormatSettings::Russian();
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    // Lines are produced from the raw page with no settings involved.
    for (const std::string& line : orv::HtmlToLines(page))
        orv::fuzz::Require(!line.empty() && line.front() != ' ' && line.back() != ' ',
                           "lines are trimmed and not empty");
    // Reads the raw page again rather than the lines above; an absent Answer is accepted, and only
    // a present one has its courses checked.
    const orv::THtmlCourses courses = orv::ParseCoursesHtml(page, settings);
    if (courses.Answer)
        for (const orv::TCourse& course : courses.Answer->Courses)
            orv::fuzz::Require(orv::IsStorableCourse(course), "only storable courses");
    return 0;
}
