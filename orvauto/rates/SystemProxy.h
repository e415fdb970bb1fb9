#pragma once

#include <optional>
#include <string>
#include <string_view>

// The proxy the Windows Internet settings of the current user name:
// "ProxyServer" of "Software\Microsoft\Windows\CurrentVersion\Internet
// Settings", a list separated by ";" whose single entry counts whole and
// otherwise its "http=" entry.
namespace orv {

struct TProxyAddress {
    std::string Host;
    std::string Port;
};

// The entry split at its first ":"; nothing unless both parts are there.
std::optional<TProxyAddress> ParseProxyServerList(std::string_view list);

// The value of the current user's settings, whether or not "ProxyEnable" is set.
std::optional<TProxyAddress> InternetSettingsProxy();

// The same, only while "ProxyEnable" is set: the proxy Windows would use.
std::optional<TProxyAddress> EnabledInternetSettingsProxy();

} // namespace orv
