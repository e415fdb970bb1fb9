/*
 * Scrambles a password by converting it to code page 1251, xoring each byte with the one after it
 * and the last byte with the length modulo 256. Unscrambling undoes these steps in reverse order,
 * then converts back to UTF-8.
 */
#include "foundation/settings/ScrambledPassword.h"

#include "platform/text/CodePage1251.h"

namespace orv {

std::string ScramblePassword(std::string_view password) {
    std::string bytes = Utf8ToCp1251(password);
    const std::size_t n = bytes.size();
    if (n == 0)
        return {};
    // Runs front to back, so each byte is xored with its neighbour's unscrambled value, which is
    // still unchanged when read.
    for (std::size_t i = 0; i + 1 < n; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ bytes[i + 1]);
    bytes[n - 1] = static_cast<char>(bytes[n - 1] ^ static_cast<char>(n % 256));
    return bytes;
}

std::string UnscramblePassword(std::string_view scrambled) {
    std::string bytes(scrambled);
    const std::size_t n = bytes.size();
    if (n == 0)
        return {};
    bytes[n - 1] = static_cast<char>(bytes[n - 1] ^ static_cast<char>(n % 256));
    // Walks back from the second-last byte, so bytes[i + 1] is already restored when bytes[i] is
    // xored with it; for n = 3 it restores index 1, then 0.
    for (std::size_t i = n - 1; i-- > 0;)
        bytes[i] = static_cast<char>(bytes[i] ^ bytes[i + 1]);
    return Cp1251ToUtf8(bytes);
}

} // namespace orv
