#pragma once

#include "foundation/core/StreamHelper.h"

#include <cstdint>

// The patches' unsigned integers of one to five bytes: a byte up to 251 is the
// value itself; 252 to 255 are followed by 1 to 4 bytes holding the value,
// little-endian.
namespace orv {

std::uint32_t ReadCompactInteger(TStreamReader& reader);
void WriteCompactInteger(TStreamWriter& writer, std::uint32_t value);

} // namespace orv
