/*
 * Moves TLetterSettings to and from an ini-style store. The text fields go through the
 * kTextSettings table of keys and member pointers, so reading and writing always use the same
 * keys. The sizes, the password and the TLS flag are handled one by one. LoadLetterSettings and
 * SaveLetterSettings tie this to the registry key, and loading fills a missing server from the
 * user's mail program.
 */
#include "installer/app/letters/LetterSettings.h"

#include "foundation/settings/RegistryIniFile.h"
#include "foundation/settings/ScrambledPassword.h"
#include "installer/app/letters/MailAccounts.h"
#include "platform/system/WinError.h"
#include "platform/text/HexDigit.h"

#include <algorithm>

namespace orv {

namespace {

struct TTextSetting {
    std::string_view Key;
    std::string TLetterSettings::*Member;
};
constexpr TTextSetting kTextSettings[] = {
    {"ServerAddr", &TLetterSettings::ServerAddr},
    {"ServerPort", &TLetterSettings::ServerPort},
    {"SenderEMail", &TLetterSettings::SenderEMail},
    {"ToAddress", &TLetterSettings::ToAddress},
    {"UserID", &TLetterSettings::UserID},
    {"SubscriberFIO", &TLetterSettings::SubscriberFIO},
    {"SubscriberOrg", &TLetterSettings::SubscriberOrg},
    {"SubscriberTown", &TLetterSettings::SubscriberTown},
    {"SubscriberPhone", &TLetterSettings::SubscriberPhone},
    {"SubscriberAltEMail", &TLetterSettings::SubscriberAltEMail},
};

} // namespace

std::string PasswordOfStored(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 2);
    // Example: "4A" gives the byte 74, while "4G" gives 64 because G counts as 0; an odd last
    // character is dropped.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes += static_cast<char>(HexDigit(text[i]).value_or(0) * 16 +
                                   HexDigit(text[i + 1]).value_or(0));
    return UnscramblePassword(bytes);
}

TLetterSettings ReadLetterSettings(const TCustomIniFile& ini) {
    const std::string_view s = kOrderRenewSection;
    TLetterSettings settings;
    // Each member's current value serves as the default, so a missing ServerPort stays "25".
    for (const TTextSetting& text : kTextSettings)
        settings.*text.Member = ini.ReadString(s, text.Key, settings.*text.Member);
    // A stored 25000 becomes 20000, and a negative size becomes 0.
    settings.MaxLetterSize = std::clamp(ini.ReadInteger(s, "MaxLetterSize", settings.MaxLetterSize),
                                        0, kMaxLetterSizeLimit);
    settings.MaxLettersSize = std::clamp(
        ini.ReadInteger(s, "MaxLettersSize", settings.MaxLettersSize), 0, kMaxLettersSizeLimit);
    settings.Password = PasswordOfStored(ini.ReadString(s, "Password", ""));
    settings.UseTLS = ini.ReadBool(s, "UseTLS", false);
    return settings;
}

void WriteLetterSettings(TCustomIniFile& ini, const TLetterSettings& settings) {
    const std::string_view s = kOrderRenewSection;
    for (const TTextSetting& text : kTextSettings)
        ini.WriteString(s, text.Key, settings.*text.Member);
    ini.WriteInteger(s, "MaxLetterSize", settings.MaxLetterSize);
    ini.WriteInteger(s, "MaxLettersSize", settings.MaxLettersSize);
    ini.WriteBinaryStream(s, "Password", ScramblePassword(settings.Password));
    ini.WriteBool(s, "UseTLS", settings.UseTLS);
    ini.UpdateFile();
}

TLetterSettings LoadLetterSettings() {
    TLetterSettings settings;
    try {
        settings = ReadLetterSettings(TRegistryIniFile(std::string(kLetterSettingsKey)));
    } catch (const EWinError&) {
        // A hive that cannot be read leaves the fields empty.
    }
    // The fallback also takes the address, replacing any stored ToAddress, and it runs after a
    // failed read as well.
    if (settings.ServerAddr.empty()) {
        if (const auto account = FindMailAccount()) {
            settings.ServerAddr = account->Server;
            settings.ToAddress = account->Address;
        }
    }
    return settings;
}

void SaveLetterSettings(const TLetterSettings& settings) {
    // Errors from opening or writing the key are not caught here; they reach the caller.
    TRegistryIniFile ini{std::string(kLetterSettingsKey)};
    WriteLetterSettings(ini, settings);
}

} // namespace orv
