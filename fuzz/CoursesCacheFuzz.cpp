// A rates cache file as the user or a damaged disk left it.

#include "orvauto/rates/CoursesCache.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orv::TFormatSettings settings = orv::TFormatSettings::Russian();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)orv::ReadCoursesFile(bytes, settings);
    (void)orv::ReadCourseValue(bytes, settings);
    return 0;
}
