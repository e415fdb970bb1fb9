// The printable rates page: the HTML-to-lines reading and the rate lines.

#include "orvauto/rates/CoursesHtml.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orv::TFormatSettings settings = orv::TFormatSettings::Russian();
    (void)orv::ParseCoursesHtml(std::string_view(reinterpret_cast<const char*>(data), size),
                                settings);
    return 0;
}
