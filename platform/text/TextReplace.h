#pragma once

#include <string>
#include <string_view>

namespace orv {

// Replaces every occurrence of `from` (not empty), left to right; the text put
// in is not searched again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

} // namespace orv
