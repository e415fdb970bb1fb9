#pragma once

#include "foundation/text/FormatSettings.h"

#include <optional>
#include <string>
#include <string_view>

// Number pictures as the programs used them (",0.00", ",0.##", "0.0000"):
// an optional leading "," groups thousands, "0" before the point are the
// least integer digits, "0" after it are decimals always shown and "#" after
// them decimals shown only when not zero.
namespace orv {

struct TNumberPicture {
    bool Grouped = false;
    int IntegerDigits = 1;
    int RequiredDecimals = 0;
    int OptionalDecimals = 0;

    // Accepts the picture syntax above; anything else raises EOrvError.
    static TNumberPicture Parse(std::string_view picture);
};

inline constexpr TNumberPicture kMoneyPicture{true, 1, 2, 0};   // ",0.00"
inline constexpr TNumberPicture kRatePicture{true, 1, 0, 2};    // ",0.##"
inline constexpr TNumberPicture kCoursePicture{false, 1, 4, 0}; // "0.0000"

// Rounds half away from zero on the value's first 18 significant digits,
// so amounts held in extended precision display as the programs showed them.
// An infinite value raises EOrvError "Floating point overflow", NaN
// "Invalid floating point operation".
std::string FormatFloat(const TNumberPicture& picture, long double value,
                        const TFormatSettings& settings);
std::string FormatFloat(std::string_view picture, long double value,
                        const TFormatSettings& settings);

// Reads a decimal number with the settings' decimal separator: blanks around
// it, an optional sign, digits, an optional fraction and exponent. No digit
// grouping. Nothing when the text is not such a number.
std::optional<long double> TryStrToFloat(std::string_view text, const TFormatSettings& settings);

} // namespace orv
