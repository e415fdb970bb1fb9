#pragma once

#include "calc/CalculationInputs.h"
#include "foundation/settings/CustomIniFile.h"

#include <string_view>

// The calculator's last inputs, kept in section "OrvAutoFrame" of the
// program's settings. The date and the customs-union flag are not kept: every
// start takes today and the flag set; the quantity comes from the rates cache.
namespace orv {

inline constexpr std::string_view kFrameSection = "OrvAutoFrame";

// The number fields as numbers; their texts are what the calculation reads.
struct TFrameNumbers {
    double Cost = 0;
    double Volume = 2000;
    double Power = 100;
    double Weight = 7;
};

struct TFrameInputs {
    TCalculationInputs Inputs;
    TFrameNumbers Numbers;
};

TFrameInputs LoadFrameInputs(const TCustomIniFile& ini, TDateTime today,
                             const TFormatSettings& settings);
void SaveFrameInputs(TCustomIniFile& ini, const TFrameInputs& inputs);

// The text a number field shows and the calculation reads: no grouping, the
// locale's separator, decimals only when there are some.
std::string FrameNumberText(double value, const TFormatSettings& settings);

} // namespace orv
