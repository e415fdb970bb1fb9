#pragma once

#include "installer/app/letters/BatAccountFile.h"

#include <optional>

// The mail server and address of the user's mail program, for letters whose
// settings name no server yet.
namespace orv {

inline constexpr std::string_view kInternetAccountKey =
    "Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001";
inline constexpr std::string_view kBatUsersDepotKey = "Software\\RIT\\The Bat!\\Users Depot";

// The first account of the Internet Account Manager ("SMTP Server", "SMTP
// Email Address") when it names a server; else The Bat!'s "account.cfg" in
// the folder of "Dir #1". Nothing when neither gives a server; unreadable
// keys and files count as missing.
std::optional<TMailAccount> FindMailAccount();

} // namespace orv
