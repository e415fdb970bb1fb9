/*
 * Implements each payment parameter class's rate and deposit answers, and the factory that picks
 * the class. Deposits come from small tables indexed by the band that PowerBand4 derives from the
 * request: one euro scale per class, and a rouble scale whose column depends on the power unit. A
 * juridical car's duty pairs a percent with a per-cm3 minimum, chosen by country group and by a
 * volume band for the fuel type. Every method reads only the stored request.
 * CreateAutoPaymentParams picks one of three four-entry tables by person and vehicle kind, then
 * indexes it by age category.
 */
#include "calc/AutoTypes.h"

#include "calc/AutoBands.h"
#include "foundation/core/Errors.h"

#include <array>

namespace orv {

namespace {

// Deposit scales, indexed by the four-band power scale.
using TDepositScale = std::array<int, 4>;
constexpr TDepositScale kDepositEuroA = {3000, 7000, 15000, 25000};
constexpr TDepositScale kDepositEuroB = {3000, 7000, 15000, 15000};
constexpr TDepositScale kDepositEuroC = {4000, 4000, 6000, 6000};

// Rouble scales differ between a power in hp and in kW.
struct TDepositRubScale {
    TDepositScale HorsePower;
    TDepositScale Kilowatt;
};
constexpr TDepositRubScale kDepositRubR1 = {{134905, 265263, 541586, 905549},
                                            {134905, 265263, 542058, 905549}};
constexpr TDepositRubScale kDepositRubR2 = {{134905, 265263, 541586, 686489},
                                            {134905, 265263, 542058, 905549}};
constexpr TDepositRubScale kDepositRubR3 = {{137679, 137679, 221677, 221677},
                                            {137679, 137679, 221677, 221677}};

// The band from PowerBand4 is used unchecked as an index, so it must lie in 0 to 3.
int DepositEuro(const TDepositScale& scale, const TAutoPaymentRequest& request) {
    return scale[static_cast<std::size_t>(PowerBand4(request))];
}

int DepositRub(const TDepositRubScale& scale, const TAutoPaymentRequest& request) {
    // A PowerUnit of 1 takes the kilowatt column and any other value takes the horsepower column.
    // For example, scale R1 at band 2 gives 542058 in kW and 541586 in hp.
    const TDepositScale& column = request.PowerUnit == 1 ? scale.Kilowatt : scale.HorsePower;
    return column[static_cast<std::size_t>(PowerBand4(request))];
}

// A juridical car's duty for one class and country group.
struct TJuridicalDuty {
    int Percent;
    std::array<long double, 6> Petrol;
    std::array<long double, 3> Diesel;
};

TDutyRate JuridicalDuty(const TJuridicalDuty& russia, const TJuridicalDuty& others,
                        const TAutoPaymentRequest& request) {
    // Country 0 uses the Russia row and every other country the others row. Diesel engines index a
    // three-entry table by DieselVolumeBand, petrol engines a six-entry table by PetrolVolumeBand.
    const TJuridicalDuty& row = request.Country == 0 ? russia : others;
    const long double minimum =
        request.Diesel ? row.Diesel[static_cast<std::size_t>(DieselVolumeBand(request.Volume))]
                       : row.Petrol[static_cast<std::size_t>(PetrolVolumeBand(request.Volume))];
    return {row.Percent, minimum};
}

// A percent of 0 leaves only the per-cm3 minimum in this duty rate.
constexpr TJuridicalDuty kOlderCarsOutsideRussia = {
    0, {2.5L, 2.7L, 2.9L, 4.0L, 4.0L, 5.8L}, {2.7L, 4.0L, 5.8L}};
constexpr TJuridicalDuty kMiddleAgedCarsInRussia = {
    25, {0.45L, 0.5L, 0.45L, 0.55L, 0.55L, 1.0L}, {0.4L, 0.5L, 1.0L}};
constexpr std::array<long double, 6> kNewerCarsOutsideRussiaPetrol = {1.2L,  1.45L, 1.5L,
                                                                      2.15L, 2.15L, 2.8L};
constexpr std::array<long double, 3> kNewerCarsOutsideRussiaDiesel = {1.45L, 2.15L, 2.8L};

// The comparison is strict, so a truck weight of exactly 5 (or 20 below) counts as not heavier.
bool HeavierThan5(const TAutoPaymentRequest& request) {
    return request.TruckWeight > 5;
}
bool HeavierThan20(const TAutoPaymentRequest& request) {
    return request.TruckWeight > 20;
}

// Trucks of 5 years and older outside Russia.
TDutyRate OlderTruckOutsideRussia(const TAutoPaymentRequest& request) {
    if (request.Diesel && HeavierThan5(request))
        return {0, 4.4L};
    return {0, 2.0L};
}

} // namespace

// Only a request with Country 0 gets a fee, which comes from CustomsFeeOfCost applied to the
// rouble cost. Every other country gets 0.
int TAutoPaymentParams::GetCustomsFee() const {
    return InRussia() ? CustomsFeeOfCost(Request.CostRub) : 0;
}

// The physical-person classes inherit these zero excise and VAT rates, and the juridical base
// overrides both.
long double TAutoPaymentParams::GetExciseRate() const {
    return 0;
}
long double TAutoPaymentParams::GetVatRate() const {
    return 0;
}

TDutyRate TAutoPaymentParams1::GetDutyRate() const {
    // A MadeIn of 0 gives 0 percent with a minimum of 1 per cm3, whatever the cost.
    if (Request.MadeIn == 0)
        return {0, 1};
    struct TBand {
        long double EuroLimit;
        long double RubLimit;
        TDutyRate Rate;
    };
    static constexpr std::array<TBand, 5> kBands = {{
        {8500, 325000, {54, 2.5L}},
        {16700, 650000, {48, 3.5L}},
        {42300, 1625000, {48, 5.5L}},
        {84500, 3250000, {48, 7.5L}},
        {169000, 6500000, {48, 15}},
    }};
    // Bands are tried in ascending order and the first whose limit the cost does not exceed wins,
    // so each limit is an inclusive upper bound. With the customs union flag set, the euro cost is
    // compared, otherwise the rouble cost. For example, a euro cost of 16700 gives {48, 3.5L}, and
    // 16701 gives {48, 5.5L}.
    for (const TBand& band : kBands) {
        const bool within = Request.CustomsUnion ? Request.CostEuro <= band.EuroLimit
                                                 : Request.CostRub <= band.RubLimit;
        if (within)
            return band.Rate;
    }
    // Reached only by costs above the last band's limit.
    return {48, 20};
}

int TAutoPaymentParams1::GetDepositEuro() const {
    return DepositEuro(kDepositEuroA, Request);
}
int TAutoPaymentParams1::GetDepositRub() const {
    return DepositRub(kDepositRubR1, Request);
}

TDutyRate TAutoPaymentParams2::GetDutyRate() const {
    static constexpr std::array<long double, 6> kMinimum = {1.5L, 1.7L, 2.5L, 2.7L, 3.0L, 3.6L};
    return {0, kMinimum[static_cast<std::size_t>(PetrolVolumeBand(Request.Volume))]};
}

int TAutoPaymentParams2::GetDepositEuro() const {
    return DepositEuro(kDepositEuroB, Request);
}
int TAutoPaymentParams2::GetDepositRub() const {
    return DepositRub(kDepositRubR2, Request);
}

TDutyRate TAutoPaymentParams3::GetDutyRate() const {
    // Lower limits belong to their band here, unlike everywhere else.
    struct TBand {
        long double Below;
        long double Minimum;
    };
    static constexpr std::array<TBand, 5> kBands = {{
        {1000, 3.0L},
        {1500, 3.2L},
        {1800, 3.5L},
        {2300, 4.8L},
        {3000, 5.0L},
    }};
    // Because of the strict comparison, a volume of exactly 1000 gets 3.2L and one of 999 gets
    // 3.0L. Volumes of 3000 and above fall through to 5.7L.
    for (const TBand& band : kBands)
        if (Request.Volume < band.Below)
            return {0, band.Minimum};
    return {0, 5.7L};
}

int TAutoPaymentParams3::GetDepositEuro() const {
    return DepositEuro(kDepositEuroC, Request);
}
int TAutoPaymentParams3::GetDepositRub() const {
    return DepositRub(kDepositRubR3, Request);
}

long double TAutoJuridicalPaymentParams::GetExciseRate() const {
    // PowerBand picks one of the three rows of each table below. The first row is all zeros, so
    // the lowest band pays no excise in Russia or Belarus.
    const auto band = static_cast<std::size_t>(PowerBand(Request));
    switch (Request.Country) {
    case 0: {
        static constexpr std::array<std::array<long double, 7>, 3> kRussia = {{
            {0, 0, 0, 0, 0, 0, 0},
            {18, 19.26L, 21.7L, 23.9L, 27, 29, 31},
            {181, 194, 214, 235, 260, 285, 302},
        }};
        // The column comes from ExcisePeriod of the calculation date and must be below 7.
        return kRussia[band][static_cast<std::size_t>(ExcisePeriod(Request.Date))];
    }
    case 1: {
        static constexpr std::array<std::array<long double, 4>, 3> kBelarus = {{
            {0, 0, 0, 0},
            {1740, 1820, 1900, 1980},
            {17350, 18120, 18930, 19770},
        }};
        // Months 1 to 3 give quarter 0, and so on. For example, May gives (5 - 1) / 3 = 1, which
        // selects 1820 in the middle band.
        const auto quarter = static_cast<std::size_t>((DecodeDate(Request.Date).Month - 1) / 3);
        return kBelarus[band][quarter];
    }
    default:
        // Any other country pays a rate of 1 only for a volume above 3000. A volume of exactly
        // 3000 pays 0.
        return Request.Volume > 3000 ? 1 : 0;
    }
}

long double TAutoJuridicalPaymentParams::GetVatRate() const {
    // Country 0 gives 18 percent, country 1 gives 20, and every other country 12.
    switch (Request.Country) {
    case 0:
        return 18;
    case 1:
        return 20;
    default:
        return 12;
    }
}

TDutyRate TAutoJuridicalPaymentParams1::GetDutyRate() const {
    static constexpr TJuridicalDuty kRussia = {
        25, {1.0L, 1.1L, 1.25L, 1.8L, 2.15L, 2.35L}, {1.2L, 1.8L, 2.35L}};
    // Outside Russia this class takes 30 percent with the shared newer-car minimums.
    // TAutoJuridicalPaymentParams2 uses the same minimums at 35 percent.
    static constexpr TJuridicalDuty kOthers = {30, kNewerCarsOutsideRussiaPetrol,
                                               kNewerCarsOutsideRussiaDiesel};
    return JuridicalDuty(kRussia, kOthers, Request);
}

int TAutoJuridicalPaymentParams1::GetDepositEuro() const {
    return DepositEuro(kDepositEuroA, Request);
}
int TAutoJuridicalPaymentParams1::GetDepositRub() const {
    return DepositRub(kDepositRubR1, Request);
}

TDutyRate TAutoJuridicalPaymentParams2::GetDutyRate() const {
    static constexpr TJuridicalDuty kOthers = {35, kNewerCarsOutsideRussiaPetrol,
                                               kNewerCarsOutsideRussiaDiesel};
    return JuridicalDuty(kMiddleAgedCarsInRussia, kOthers, Request);
}

int TAutoJuridicalPaymentParams2::GetDepositEuro() const {
    return DepositEuro(kDepositEuroB, Request);
}
int TAutoJuridicalPaymentParams2::GetDepositRub() const {
    // This class takes its euro deposit from scale B but its rouble deposit from scale R1.
    return DepositRub(kDepositRubR1, Request);
}

TDutyRate TAutoJuridicalPaymentParams3::GetDutyRate() const {
    return JuridicalDuty(kMiddleAgedCarsInRussia, kOlderCarsOutsideRussia, Request);
}

int TAutoJuridicalPaymentParams3::GetDepositEuro() const {
    return DepositEuro(kDepositEuroB, Request);
}
int TAutoJuridicalPaymentParams3::GetDepositRub() const {
    return DepositRub(kDepositRubR3, Request);
}

TDutyRate TAutoJuridicalPaymentParams4::GetDutyRate() const {
    static constexpr TJuridicalDuty kRussia = {
        0, {1.4L, 1.5L, 1.6L, 2.2L, 2.2L, 3.2L}, {1.5L, 2.2L, 3.2L}};
    return JuridicalDuty(kRussia, kOlderCarsOutsideRussia, Request);
}

int TAutoJuridicalPaymentParams4::GetDepositEuro() const {
    return DepositEuro(kDepositEuroC, Request);
}
int TAutoJuridicalPaymentParams4::GetDepositRub() const {
    return DepositRub(kDepositRubR3, Request);
}

TDutyRate TAutoTruckJuridicalPaymentParams1::GetDutyRate() const {
    // Outside Russia a first-age truck pays 25 percent with no minimum. In Russia the percent
    // depends on fuel and weight. For example, a diesel of weight 10 is over 5 but not over 20, so
    // it pays 15.
    if (!InRussia())
        return {25, 0};
    if (!Request.Diesel)
        return {HeavierThan5(Request) ? 20 : 15, 0};
    if (!HeavierThan5(Request))
        return {10, 0};
    return {HeavierThan20(Request) ? 10 : 15, 0};
}

TDutyRate TAutoTruckJuridicalPaymentParams2::GetDutyRate() const {
    // Outside Russia, only a diesel over 5 gets the 2.2L minimum, and at 30 percent rather than
    // 25.
    if (!InRussia())
        return Request.Diesel && HeavierThan5(Request) ? TDutyRate{30, 2.2L} : TDutyRate{25, 0};
    if (!Request.Diesel)
        return {20, 0};
    // A diesel of weight up to 5 with a volume up to 2500 inclusive pays 10 percent, and above
    // 2500 it pays 15.
    if (!HeavierThan5(Request))
        return {Request.Volume <= 2500 ? 10 : 15, 0};
    return {HeavierThan20(Request) ? 15 : 10, 0};
}

TDutyRate TAutoTruckJuridicalPaymentParams3::GetDutyRate() const {
    if (!InRussia())
        return OlderTruckOutsideRussia(Request);
    if (!Request.Diesel) {
        if (HeavierThan5(Request))
            return {20, 0};
        // A petrol truck up to weight 5 pays 20 percent plus a minimum of 0.2L up to volume 2800
        // inclusive, or 0.1L above it.
        return {20, Request.Volume <= 2800 ? 0.2L : 0.1L};
    }
    if (!HeavierThan5(Request))
        return {15, 0.2L};
    return HeavierThan20(Request) ? TDutyRate{15, 1.2L} : TDutyRate{10, 1.0L};
}

TDutyRate TAutoTruckJuridicalPaymentParams4::GetDutyRate() const {
    if (!InRussia())
        return OlderTruckOutsideRussia(Request);
    // In Russia a truck of this age pays only the 1.0L minimum, whatever its fuel, weight or
    // volume.
    return {0, 1.0L};
}

namespace {

using TAutoPaymentParamsFactory =
    std::unique_ptr<TAutoPaymentParams> (*)(const TAutoPaymentRequest&);
using TChoiceTable = std::array<TAutoPaymentParamsFactory, 4>;

// Gives every class the same function-pointer signature, so the choice tables can be constexpr
// arrays of plain pointers.
template <typename T>
std::unique_ptr<TAutoPaymentParams> Create(const TAutoPaymentRequest& request) {
    return std::make_unique<T>(request);
}

// Indexed by the age category.
constexpr TChoiceTable kPhysicalClasses = {Create<TAutoPaymentParams1>, Create<TAutoPaymentParams2>,
                                           Create<TAutoPaymentParams3>,
                                           Create<TAutoPaymentParams4>};
constexpr TChoiceTable kJuridicalCarClasses = {
    Create<TAutoJuridicalPaymentParams1>, Create<TAutoJuridicalPaymentParams2>,
    Create<TAutoJuridicalPaymentParams3>, Create<TAutoJuridicalPaymentParams4>};
constexpr TChoiceTable kJuridicalTruckClasses = {
    Create<TAutoTruckJuridicalPaymentParams1>, Create<TAutoTruckJuridicalPaymentParams2>,
    Create<TAutoTruckJuridicalPaymentParams3>, Create<TAutoTruckJuridicalPaymentParams4>};

} // namespace

std::unique_ptr<TAutoPaymentParams> CreateAutoPaymentParams(TPersonKind person, bool truck,
                                                            TAutoAge age,
                                                            const TAutoPaymentRequest& request) {
    // A physical person's request ignores the truck flag and always uses the physical table.
    const TChoiceTable& table = person == TPersonKind::Physical ? kPhysicalClasses
                                : truck                         ? kJuridicalTruckClasses
                                                                : kJuridicalCarClasses;
    const auto index = static_cast<std::size_t>(age);
    // Rejects an age value outside the four table entries by throwing EOrvError instead of
    // indexing past the array.
    if (index >= table.size())
        throw EOrvError("Неизвестная возрастная категория автомобиля");
    return table[index](request);
}

} // namespace orv
