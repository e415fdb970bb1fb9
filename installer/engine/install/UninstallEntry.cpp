/*
 * Writes the program's entry under the Windows Uninstall key, named by SectionName, after calling
 * RemoveStaleUninstallEntries with the section and the SETUP.EXE path. DisplayName and
 * UninstallString are written first. Only when they succeed are the optional values written, with
 * empty ones skipped, followed by VersionMajor and VersionMinor derived from Version.
 */
#include "foundation/text/DateTools.h"
#include "installer/engine/common/RegistryValues.h"
#include "installer/engine/common/UninstallEntries.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/registry/Registry.h"
#include "platform/text/Utf8.h"

#include <charconv>
#include <cstdio>

namespace orv {

namespace {

constexpr std::string_view kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

std::optional<std::uint32_t> Number(std::string_view text) {
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be an unsigned decimal that fits: "12" gives 12, while "", "12a" or "-1"
    // give nothing.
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
    // Without these two values there is no usable entry, so nothing else is written.
    if (!WriteRegistryStrings(TRootKey::LocalMachine, key,
                              {{"DisplayName", ProductName}, {"UninstallString", uninstall}}))
        return;
    const std::pair<std::string, std::string> table[] = {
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
    std::vector<std::pair<std::string, std::string>> values;
    // Empty values are left out rather than written as empty strings.
    for (const auto& value : table)
        if (!value.second.empty())
            values.push_back(value);
    WriteRegistryStrings(TRootKey::LocalMachine, key, values);
    const std::size_t dot = Version.find('.');
    const auto major = Number(std::string_view(Version).substr(0, dot));
    // Version "3.12.5" gives major 3 and minor 12; "3" gives minor 0; "0.9" or "v3" writes neither
    // value.
    if (major && *major != 0) {
        const std::string rest = dot == std::string::npos ? "" : Version.substr(dot + 1);
        const auto minor = Number(std::string_view(rest).substr(0, rest.find('.')));
        WriteRegistryInteger(TRootKey::LocalMachine, key, "VersionMajor", *major);
        WriteRegistryInteger(TRootKey::LocalMachine, key, "VersionMinor", minor.value_or(0));
    }
}

} // namespace orv
