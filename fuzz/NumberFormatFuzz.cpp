#include "foundation/core/Errors.h"
#include "foundation/text/NumberFormat.h"
#include "fuzz/FuzzCheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Numbers are typed by users and read from settings and rates files. The first
// byte chooses the conventions (decimal point or Russian decimal comma); the
// rest is read as a number and, for the formatter, as a number picture. A
// number that reads must also show in every picture and read back from the
// picture without grouping.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const orv::TFormatSettings settings =
        data[0] & 1 ? orv::TFormatSettings::Russian() : orv::TFormatSettings();
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const auto number = orv::TryStrToFloat(text, settings);
    if (number) {
        orv::FormatFloat(orv::kMoneyPicture, *number, settings);
        orv::FormatFloat(orv::kRatePicture, *number, settings);
        const std::string course = orv::FormatFloat(orv::kCoursePicture, *number, settings);
        if (std::isfinite(*number))
            orv::fuzz::Require(orv::TryStrToFloat(course, settings).has_value(),
                               "a number shown without grouping reads back");
    }
    if (text.size() <= 64) {
        try {
            orv::FormatFloat(text, number.value_or(1234.5L), settings);
        } catch (const orv::EOrvError&) {
        }
    }
    return 0;
}
