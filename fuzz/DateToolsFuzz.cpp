#include "foundation/text/DateTools.h"
#include "fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Dates are typed by users and read from settings and rates files. A date
// that reads must show as "DD.MM.YYYY" and read back from that as the same day.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const orv::TFormatSettings settings;
    const auto date = orv::ParseDateDMY(text, settings);
    if (!date)
        return 0;
    const std::string shown = orv::FormatDateDMY(*date, settings.DateSeparator);
    orv::fuzz::Require(orv::ParseDateDMY(shown, settings) == date,
                       "a date shown reads back as the same day");
    return 0;
}
