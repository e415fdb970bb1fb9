// The central bank's XML answer: any bytes give an answer or none, and an
// answer holds only courses the cache can store.

#include "fuzz/FuzzCheck.h"
#include "orvauto/rates/CoursesXml.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orv::TFormatSettings settings = orv::TFormatSettings::Russian();
    const auto answer =
        orv::ParseCoursesXml(std::string_view(reinterpret_cast<const char*>(data), size), settings);
    if (answer)
        for (const orv::TCourse& course : answer->Courses)
            orv::fuzz::Require(orv::IsStorableCourse(course), "only storable courses");
    return 0;
}
