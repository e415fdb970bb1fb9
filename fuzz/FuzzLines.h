#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

// Targets that read their input as lines of requests take them one by one.
namespace orv::fuzz {

// The next line of `input`, taken off it.
inline std::string_view TakeLine(std::string_view& input) {
    const std::size_t end = std::min(input.find('\n'), input.size());
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(std::min(end + 1, input.size()));
    return line;
}

} // namespace orv::fuzz
