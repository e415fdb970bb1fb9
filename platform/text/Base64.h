#pragma once

#include <string>
#include <string_view>

namespace orv {

// Base64 of RFC 4648 with padding and without line breaks.
std::string Base64Encode(std::string_view bytes);

} // namespace orv
