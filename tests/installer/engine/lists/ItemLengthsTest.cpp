/*
 * Checks that LengthPercent turns a done length and a total into a whole percent. A zero total
 * counts as finished, and totals near the int64 maximum give exact shares where multiplying by 100
 * first would overflow.
 */
#include "installer/engine/lists/ItemLengths.h"

#include <gtest/gtest.h>
#include <limits>

namespace orv {
namespace {

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

TEST(ItemLengths, SharesOfHugeTotalsAreFoundWithoutOverflow) {
    struct TCase {
        std::int64_t Done;
        std::int64_t Total;
        int Percent;
    };
    // The maximum is 2^63-1, so 2^62 of it is just over half and gives 50, and max/100+1 gives 1;
    // as with 1 of 3 giving 33, the result rounds down.
    const TCase cases[] = {
        {0, 0, 100},
        {5, 0, 100},
        {1, 3, 33},
        {3, 3, 100},
        {kLargest, kLargest, 100},
        {std::int64_t{1} << 62, kLargest, 50},
        {kLargest / 100 + 1, kLargest, 1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(LengthPercent(c.Done, c.Total), c.Percent) << c.Done << " of " << c.Total;
}

} // namespace
} // namespace orv
