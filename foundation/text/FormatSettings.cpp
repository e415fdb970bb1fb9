/*
 * Builds format settings either from the host locale's decimal and thousands separators or with
 * fixed Russian separators; all other fields keep their defaults.
 */
#include "foundation/text/FormatSettings.h"

#include "platform/text/HostLocale.h"

namespace orv {

TFormatSettings TFormatSettings::FromEnvironment() {
    const THostNumberSeparators separators = HostNumberSeparators();
    TFormatSettings settings;
    settings.DecimalSeparator = separators.Decimal;
    settings.ThousandSeparator = separators.Thousands;
    return settings;
}

TFormatSettings TFormatSettings::Russian() {
    TFormatSettings settings;
    settings.DecimalSeparator = ",";
    settings.ThousandSeparator = "\u00A0";
    return settings;
}

} // namespace orv
