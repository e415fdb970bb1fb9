/*
 * Reads and writes the proxy settings of the courses-download section, one key per field of
 * TProxyParams; the password passes through the scrambling functions in both directions.
 */
#include "orvauto/rates/ProxyParams.h"

#include "foundation/settings/ScrambledPassword.h"
#include "orvauto/rates/CoursesSettings.h"

namespace orv {

TProxyParams ReadProxyParams(const TCustomIniFile& ini) {
    const std::string_view s = kCoursesDownloadSection;
    TProxyParams p;
    p.UseProxy = ini.ReadBool(s, "UseProxy", false);
    p.UseWinInet = ini.ReadBool(s, "UseWinInet", true);
    p.CbrXmlFormat = ini.ReadBool(s, "CbrXmlFormat", true);
    p.Server = ini.ReadString(s, "ProxyServer", "");
    p.Port = ini.ReadString(s, "ProxyPort", "");
    p.UserName = ini.ReadString(s, "ProxyUserName", "");
    // The stored bytes are unscrambled before they reach the dialog's field.
    p.Password = UnscramblePassword(ini.ReadBinaryStream(s, "ProxyPassword"));
    return p;
}

void WriteProxyParams(TProgIni& ini, const TProxyParams& p) {
    const std::string_view s = kCoursesDownloadSection;
    ini.WriteBool(s, "UseProxy", p.UseProxy);
    ini.WriteBool(s, "UseWinInet", p.UseWinInet);
    ini.WriteBool(s, "CbrXmlFormat", p.CbrXmlFormat);
    ini.WriteString(s, "ProxyServer", p.Server);
    ini.WriteString(s, "ProxyPort", p.Port);
    ini.WriteString(s, "ProxyUserName", p.UserName);
    // A non-empty password is written only when RestrictToOwner() returns true; otherwise an empty
    // one is scrambled and stored in its place, replacing any earlier value.
    const bool keep = p.Password.empty() || ini.RestrictToOwner();
    ini.WriteBinaryStream(s, "ProxyPassword", ScramblePassword(keep ? p.Password : ""));
}

} // namespace orv
