#pragma once

#include "foundation/settings/CustomIniFile.h"

#include <string>
#include <string_view>

// The settings of the rates download, section "CoursesDownload" of the
// program's settings.
namespace orv {

inline constexpr std::string_view kCoursesDownloadSection = "CoursesDownload";
// The central bank's daily-rates service; "CbrHost" names another one.
inline constexpr std::string_view kDefaultCbrHost = "https://www.cbr.ru";
inline constexpr int kDefaultProxyPort = 3128;
inline constexpr int kDefaultDownloadTimeout = 30000;

struct TCoursesDownloadSettings {
    bool CbrXmlFormat = true;
    // Take the proxy from the system, as the Windows Internet functions did.
    bool UseWinInet = false;
    bool UseProxy = false;
    std::string ProxyServer;
    int ProxyPort = kDefaultProxyPort;
    std::string ProxyUserName;
    std::string ProxyPassword; // unscrambled
    std::string CbrHost = std::string(kDefaultCbrHost);
    int Timeout = kDefaultDownloadTimeout; // milliseconds
};

// The defaults are those of the download (the proxy dialog shows
// "UseWinInet" set when the key is missing).
TCoursesDownloadSettings ReadCoursesDownloadSettings(const TCustomIniFile& ini);

} // namespace orv
