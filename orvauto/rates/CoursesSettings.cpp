/*
 * Reads the settings of the rates download from their ini section. Missing or unusable values fall
 * back to the defaults.
 */
#include "orvauto/rates/CoursesSettings.h"

#include "foundation/settings/ScrambledPassword.h"

#include <charconv>

namespace orv {

namespace {

// The whole text must be a decimal integer. An empty text, trailing characters or a value out of
// int range give the default.
int NumberOr(std::string_view text, int defaultValue) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : defaultValue;
}

} // namespace

TCoursesDownloadSettings ReadCoursesDownloadSettings(const TCustomIniFile& ini) {
    const std::string_view section = kCoursesDownloadSection;
    TCoursesDownloadSettings settings;
    settings.CbrXmlFormat = ini.ReadBool(section, "CbrXmlFormat", true);
    settings.UseWinInet = ini.ReadBool(section, "UseWinInet", false);
    settings.UseProxy = ini.ReadBool(section, "UseProxy", false);
    settings.ProxyServer = ini.ReadString(section, "ProxyServer", "");
    settings.ProxyPort = NumberOr(ini.ReadString(section, "ProxyPort", ""), kDefaultProxyPort);
    settings.ProxyUserName = ini.ReadString(section, "ProxyUserName", "");
    // The password is stored in binary, scrambled form and is unscrambled here.
    settings.ProxyPassword = UnscramblePassword(ini.ReadBinaryStream(section, "ProxyPassword"));
    settings.CbrHost = ini.ReadString(section, "CbrHost", kDefaultCbrHost);
    const int timeout = ini.ReadInteger(section, "Timeout", kDefaultDownloadTimeout);
    // A timeout of zero or below falls back to the default.
    settings.Timeout = timeout > 0 ? timeout : kDefaultDownloadTimeout;
    return settings;
}

} // namespace orv
