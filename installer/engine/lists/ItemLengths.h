#pragma once

#include <cstdint>

// Item lengths come from list files and are not trusted: a sum of them stops
// at the largest length instead of overflowing, a negative one adds nothing,
// and the share done of a total is found without overflowing either.
namespace orv {

std::int64_t AddLength(std::int64_t sum, std::int64_t length);
// 0 to 100; 100 when there is nothing to do.
int LengthPercent(std::int64_t done, std::int64_t total);

} // namespace orv
