/*
 * Provides saturating sums and clamped percentages for item lengths read from list files.
 */
#include "installer/engine/lists/ItemLengths.h"

#include <algorithm>
#include <limits>

namespace orv {

std::int64_t AddLength(std::int64_t sum, std::int64_t length) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    if (length <= 0)
        return sum;
    // A sum of max−5 plus a length of 10 stops at the largest value instead of wrapping.
    return sum > kLargest - length ? kLargest : sum + length;
}

int LengthPercent(std::int64_t done, std::int64_t total) {
    if (total <= 0)
        return 100;
    // Long double keeps done·100 from overflowing; a negative done counts as 0, and a done above
    // total is capped at 100.
    const long double share = static_cast<long double>(std::max<std::int64_t>(done, 0)) * 100 /
                              static_cast<long double>(total);
    return static_cast<int>(std::min<long double>(share, 100));
}

} // namespace orv
