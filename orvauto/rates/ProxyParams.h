#pragma once

#include "foundation/settings/ProgIni.h"

#include <string>

// What the proxy dialog edits: the seven settings of section
// "CoursesDownload" as its fields show them.
namespace orv {

struct TProxyParams {
    bool UseProxy = false;
    bool UseWinInet = true; // the dialog shows it set when the key is missing
    bool CbrXmlFormat = true;
    std::string Server;
    std::string Port;
    std::string UserName;
    std::string Password; // unscrambled
};

TProxyParams ReadProxyParams(const TCustomIniFile& ini);
// All seven, the password scrambled. Scrambling hides nothing, so a password
// goes only into a store readable by its owner alone: the store is made so
// first, and one that cannot be gets an empty password.
void WriteProxyParams(TProgIni& ini, const TProxyParams& params);

// The panel follows the proxy box; address and port are the system's while
// the Windows Internet transport is chosen.
inline bool ProxyPanelEnabled(const TProxyParams& p) {
    return p.UseProxy;
}
inline bool ProxyAddressEnabled(const TProxyParams& p) {
    return p.UseProxy && !p.UseWinInet;
}

} // namespace orv
