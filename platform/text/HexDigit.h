#pragma once

#include <optional>

namespace orv {

// The value of one hexadecimal digit of either case.
constexpr std::optional<unsigned> HexDigit(char ch) {
    if (ch >= '0' && ch <= '9')
        return static_cast<unsigned>(ch - '0');
    if (ch >= 'a' && ch <= 'f')
        return static_cast<unsigned>(ch - 'a' + 10);
    if (ch >= 'A' && ch <= 'F')
        return static_cast<unsigned>(ch - 'A' + 10);
    return std::nullopt;
}

} // namespace orv
