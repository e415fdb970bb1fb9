// The central bank's XML answer: any bytes give an answer or none, never a crash.

#include "orvauto/rates/CoursesXml.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orv::TFormatSettings settings = orv::TFormatSettings::Russian();
    (void)orv::ParseCoursesXml(std::string_view(reinterpret_cast<const char*>(data), size),
                               settings);
    return 0;
}
