#include "foundation/text/DateTools.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/files/Files.h"
#include "platform/registry/Registry.h"
#include "platform/text/TextCase.h"
#include "platform/text/Utf8.h"

#include <charconv>
#include <cstdio>

namespace orv {

namespace {

constexpr std::string_view kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

std::string StringValue(std::string_view key, std::string_view name) {
    const auto value = RegQueryValue(TRootKey::LocalMachine, key, name);
    return value && value->IsString() ? value->Data : std::string();
}

// Entries of the same uninstall command, and the maker's entries whose
// program is gone.
void RemoveStaleUninstallEntries(std::string_view keep, std::string_view command) {
    if (!RegKeyExists(TRootKey::LocalMachine, kUninstallKey))
        return;
    const std::vector<std::string> keys = RegEnumKeys(TRootKey::LocalMachine, kUninstallKey);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        if (SameText(*it, keep))
            continue;
        const std::string key = std::string(kUninstallKey) + "\\" + *it;
        const std::string uninstall = StringValue(key, "UninstallString");
        const std::string publisher = StringValue(key, "Publisher");
        const bool ours = publisher == "ООО \"ОРВ\"" || publisher == "ORVSETUP";
        if (SameText(uninstall, command) || (ours && !FileExists(uninstall)))
            RegDeleteKey(TRootKey::LocalMachine, key);
    }
}

std::optional<std::uint32_t> Number(std::string_view text) {
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return number;
}

// "YYYYMMDD".
std::string DateText(TDateTime date) {
    const TDateParts parts = DecodeDate(date);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", parts.Year, parts.Month, parts.Day);
    return text;
}

} // namespace

void TOrvSetup::WriteUninstallEntry() {
    const std::string uninstall = InstallDir + "SETUP.EXE";
    RemoveStaleUninstallEntries(SectionName, uninstall);
    const std::string key = std::string(kUninstallKey) + "\\" + SectionName;
    RegSetValue(TRootKey::LocalMachine, key, "DisplayName", TRegValue::String(ProductName));
    RegSetValue(TRootKey::LocalMachine, key, "UninstallString", TRegValue::String(uninstall));
    const std::pair<std::string_view, std::string> values[] = {
        {"Comments", Utf8FirstChars(Comments, 80)},
        {"DisplayIcon", MainFile.empty() ? uninstall : InstallDir + MainFile},
        {"DisplayVersion", Version},
        {"Publisher", Publisher},
        {"HelpLink", HelpLink},
        {"URLUpdateInfo", URLUpdateInfo},
        {"HelpTelephone", HelpTelephone},
        {"URLInfoAbout", URLInfoAbout},
        {"InstallDate", DateText(Today())},
        {"InstallLocation", InstallDir},
    };
    for (const auto& [name, value] : values)
        if (!value.empty())
            RegSetValue(TRootKey::LocalMachine, key, name, TRegValue::String(value));
    const std::size_t dot = Version.find('.');
    const auto major = Number(std::string_view(Version).substr(0, dot));
    if (major && *major != 0) {
        const std::string rest = dot == std::string::npos ? "" : Version.substr(dot + 1);
        const auto minor = Number(std::string_view(rest).substr(0, rest.find('.')));
        RegSetValue(TRootKey::LocalMachine, key, "VersionMajor", TRegValue::DWord(*major));
        RegSetValue(TRootKey::LocalMachine, key, "VersionMinor",
                    TRegValue::DWord(minor.value_or(0)));
    }
}

} // namespace orv
