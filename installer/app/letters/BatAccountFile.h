#pragma once

#include <optional>
#include <string>
#include <string_view>

// The account file "account.cfg" of The Bat! mail program, read for the
// user's mail server and address: records numbered 1 to 10 in order, each a
// 32-bit number, a 32-bit length of at most 200 and that many bytes; record
// 2 holds the address and record 10 the server, each as a 32-bit length of at
// most 200 and the bytes (code page 1251).
namespace orv {

struct TMailAccount {
    std::string Server;
    std::string Address;
};

inline constexpr std::string_view kBatAccountFileName = "account.cfg";

// The account when record 10 was read; a record out of order, a length beyond
// its limit or beyond the data ends the reading and gives nothing.
std::optional<TMailAccount> ParseBatAccount(std::string_view bytes);
// The file (a Windows path); nothing when it cannot be read or is damaged.
std::optional<TMailAccount> ReadBatAccountFile(std::string_view fileName);

} // namespace orv
