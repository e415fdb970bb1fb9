#include "platform/text/HostLocale.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace orv {

namespace {

// Newer C libraries group Russian digits with the narrow no-break space, which
// code page 1251 cannot hold; Windows used the plain no-break space.
std::string WindowsThousands(std::string separator) {
    if (separator == "\u202F")
        return "\u00A0";
    return separator;
}

} // namespace

THostNumberSeparators HostNumberSeparators() {
    THostNumberSeparators result{".", ""};
    const locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return result;
    const std::string decimal = nl_langinfo_l(RADIXCHAR, locale);
    if (!decimal.empty())
        result.Decimal = decimal;
    result.Thousands = WindowsThousands(nl_langinfo_l(THOUSEP, locale));
    freelocale(locale);
    return result;
}

} // namespace orv
