#pragma once

#include <string>
#include <string_view>

// The programs store their passwords (the proxy's, the mail server's)
// scrambled: each byte of the code page 1251 form xor the next one, the last
// xor the length. It keeps a password from the eye, nothing more; the
// settings that hold one are readable by their owner only.
namespace orv {

// The scrambled bytes of a (UTF-8) password; nothing for an empty one.
std::string ScramblePassword(std::string_view password);
// The password (UTF-8) of scrambled bytes.
std::string UnscramblePassword(std::string_view scrambled);

} // namespace orv
