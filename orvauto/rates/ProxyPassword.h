#pragma once

#include <string>
#include <string_view>

// The proxy password is stored scrambled: each byte of its code page 1251
// form xor the next one, the last xor the length. The settings hold the
// scrambled bytes as a binary value (upper-case hexadecimal). It keeps the
// password from the eye, nothing more; the settings file that holds it is
// readable by its owner only.
namespace orv {

// The scrambled bytes of a (UTF-8) password; nothing for an empty one.
std::string ScrambleProxyPassword(std::string_view password);
// The password (UTF-8) of scrambled bytes.
std::string UnscrambleProxyPassword(std::string_view scrambled);

} // namespace orv
