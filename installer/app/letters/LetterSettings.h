#pragma once

#include "foundation/settings/CustomIniFile.h"
#include "installer/app/letters/LetterForm.h"

#include <string>
#include <string_view>

// The letters' stored settings: the current user's registry key
// "Software\ORV" used like an ini file, section "OrderRenew". The user's hive
// is readable by its owner only, which the stored password relies on.
namespace orv {

inline constexpr std::string_view kLetterSettingsKey = "Software\\ORV";
inline constexpr std::string_view kOrderRenewSection = "OrderRenew";

// The password is stored as its scrambled bytes in upper-case hexadecimal;
// reading takes pairs of hexadecimal digits (other characters count as 0).
std::string PasswordOfStored(std::string_view text);

// The values of the store as they are; sizes beyond their limits are
// brought within them.
TLetterSettings ReadLetterSettings(const TCustomIniFile& ini);
void WriteLetterSettings(TCustomIniFile& ini, const TLetterSettings& settings);

// The user's settings; without a server, the server and the address of the
// user's mail program when one is found (FindMailAccount).
TLetterSettings LoadLetterSettings();
// Raises ESystemError when the store cannot be written.
void SaveLetterSettings(const TLetterSettings& settings);

} // namespace orv
