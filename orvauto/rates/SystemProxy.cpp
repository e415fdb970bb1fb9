/*
 * Finds the current user's proxy host and port in the Windows Internet settings: the registry
 * value must be a string and goes to ParseProxyServerList, which picks the entry and splits it.
 */
#include "orvauto/rates/SystemProxy.h"

#include "platform/registry/Registry.h"
#include "platform/text/TextCase.h"
#include "platform/text/TextTrim.h"

namespace orv {

namespace {

constexpr std::string_view kInternetSettings =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

} // namespace

std::optional<TProxyAddress> ParseProxyServerList(std::string_view list) {
    std::string_view entry = Trim(list);
    // With a ';' the list is walked item by item, and only an item named http (any case) before
    // its '=' counts, e.g. "http=proxy:8080;https=other:443" gives "proxy:8080"; with no http item
    // the entry stays empty and the result is nothing.
    if (entry.find(';') != std::string_view::npos) {
        std::string_view found;
        while (!list.empty()) {
            // find gives npos on the last item, so min turns it into the list's end, and
            // remove_prefix then empties the list.
            const std::size_t end = std::min(list.find(';'), list.size());
            const std::string_view item = Trim(list.substr(0, end));
            list.remove_prefix(std::min(end + 1, list.size()));
            const std::size_t equals = item.find('=');
            if (equals != std::string_view::npos &&
                SameText(Trim(item.substr(0, equals)), "http")) {
                found = Trim(item.substr(equals + 1));
                break;
            }
        }
        entry = found;
    }
    const std::size_t colon = entry.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    TProxyAddress address{std::string(Trim(entry.substr(0, colon))),
                          std::string(Trim(entry.substr(colon + 1)))};
    if (address.Host.empty() || address.Port.empty())
        return std::nullopt;
    return address;
}

std::optional<TProxyAddress> InternetSettingsProxy() {
    const auto value = RegQueryValue(TRootKey::CurrentUser, kInternetSettings, "ProxyServer");
    if (!value || !value->IsString())
        return std::nullopt;
    return ParseProxyServerList(value->Data);
}

std::optional<TProxyAddress> EnabledInternetSettingsProxy() {
    const auto enabled = RegQueryValue(TRootKey::CurrentUser, kInternetSettings, "ProxyEnable");
    if (!enabled || enabled->AsDWord().value_or(0) == 0)
        return std::nullopt;
    return InternetSettingsProxy();
}

} // namespace orv
