/*
 * Reads four rates from the cache file of one date and writes them into the rate texts using
 * kCoursePicture. The euro is required: without it the function returns before touching any text.
 * The caption and Matches change only when the cost currency is found.
 */
#include "orvauto/rates/CacheRates.h"

#include "calc/Currencies.h"
#include "foundation/text/NumberFormat.h"
#include "orvauto/rates/CoursesCache.h"

namespace orv {

TCacheRatesFill FillRatesFromCache(TRateTexts& texts, TDateTime date, TDateTime calculationDate,
                                   std::string_view coursesFolder,
                                   const TFormatSettings& settings) {
    TCacheRatesFill fill{"Курсы валют", false, {}};
    const auto euro = LookupCourse(coursesFolder, date, "EUR", settings);
    if (!euro) {
        fill.MissingCode = "EUR";
        return fill;
    }
    texts.EuroCourse = FormatFloat(kCoursePicture, euro->Rate, settings);
    const std::string code = CurrencyCode(texts.CostCurrency);
    if (const auto cost = LookupCourse(coursesFolder, date, code, settings)) {
        texts.CostCourse = FormatFloat(kCoursePicture, cost->Rate, settings);
        texts.CourseQuantity = static_cast<long double>(cost->Nominal);
        fill.Caption = "Курсы валют на " + FormatDateDMY(date, settings.DateSeparator);
        fill.Matches = date == calculationDate;
    } else {
        fill.MissingCode = code;
    }
    // Scaled to 100 tenge: a rate of 250 for a nominal of 1000 gives 25. The nominal check keeps
    // the division away from 0.
    if (const auto tenge = LookupCourse(coursesFolder, date, "KZT", settings);
        tenge && tenge->Nominal > 0)
        texts.TengeCourse =
            FormatFloat(kCoursePicture,
                        tenge->Rate / (static_cast<long double>(tenge->Nominal) / 100), settings);
    // Scaled to 1000 roubles: 35 for a nominal of 10000 gives 3.5.
    if (const auto rouble = LookupCourse(coursesFolder, date, "BYR", settings);
        rouble && rouble->Nominal > 0)
        texts.BelarusRoubleCourse = FormatFloat(
            kCoursePicture, rouble->Rate / (static_cast<long double>(rouble->Nominal) / 1000),
            settings);
    return fill;
}

} // namespace orv
