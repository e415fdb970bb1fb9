/*
 * Maps a payment request's power, engine volume, date and cost onto small band numbers and a
 * customs fee. BandOf walks an ascending list of upper limits and returns the index of the first
 * limit the value does not exceed, or the list's length when it exceeds all of them. The power and
 * volume functions only pick the limits, and the power functions also pick the unit.
 */
#include "calc/AutoBands.h"

#include <array>
#include <utility>

namespace orv {

namespace {

// Any PowerUnit other than 1 is treated as horsepower.
bool InKilowatts(const TAutoPaymentRequest& request) {
    return request.PowerUnit == 1;
}

// Example: PowerBand with 150 hp walks {90, 150}; 150 > 90 moves to band 1, and 150 <= 150 returns
// 1. With 151 hp both limits are passed and the result is 2, the array's size.
template <std::size_t N>
int BandOf(long double value, const std::array<long double, N>& upperLimits) {
    int band = 0;
    for (const long double limit : upperLimits) {
        if (value <= limit)
            return band;
        ++band;
    }
    return band;
}

// The first days of 2008 to 2013, fixed when the program starts.
const std::array<TDateTime, 6> kExcisePeriodStarts = {
    EncodeDate(2008, 1, 1), EncodeDate(2009, 1, 1), EncodeDate(2010, 1, 1),
    EncodeDate(2011, 1, 1), EncodeDate(2012, 1, 1), EncodeDate(2013, 1, 1)};

} // namespace

int PowerBand(const TAutoPaymentRequest& request) {
    return InKilowatts(request) ? BandOf(request.Power, std::array{67.5L, 112.5L})
                                : BandOf(request.Power, std::array{90.0L, 150.0L});
}

int PowerBand4(const TAutoPaymentRequest& request) {
    return InKilowatts(request) ? BandOf(request.Power, std::array{67.5L, 112.5L, 150.0L})
                                : BandOf(request.Power, std::array{90.0L, 150.0L, 200.0L});
}

int PetrolVolumeBand(long double volume) {
    return BandOf(volume, std::array{1000.0L, 1500.0L, 1800.0L, 2300.0L, 3000.0L});
}

int DieselVolumeBand(long double volume) {
    return BandOf(volume, std::array{1500.0L, 2500.0L});
}

// Counts the period starts on or before the date. For example, a date in mid-2010 passes three
// starts and gives 3.
int ExcisePeriod(TDateTime date) {
    int period = 0;
    for (const TDateTime start : kExcisePeriodStarts)
        if (date >= start)
            ++period;
    return period;
}

int CustomsFeeOfCost(long double costRub) {
    static constexpr std::array<std::pair<long double, int>, 7> kFees = {{
        {200000, 500},
        {450000, 1000},
        {1200000, 2000},
        {2500000, 5500},
        {5000000, 7500},
        {10000000, 20000},
        {30000000, 50000},
    }};
    // The first limit that the cost does not exceed sets the fee. For example, 300,000 roubles
    // gives 1000, and above 30,000,000 the fee is 100000.
    for (const auto& [limit, fee] : kFees)
        if (costRub <= limit)
            return fee;
    return 100000;
}

} // namespace orv
