#pragma once

#include <string_view>

namespace orv {

// Deletes, last to first, the uninstall entries other than `keepKey` that run
// the same uninstall command, and those of the maker (publisher "ООО "ОРВ""
// or "ORVSETUP") whose uninstall program no longer exists. Failures are
// ignored: an entry left is only clutter.
void RemoveStaleUninstallEntries(std::string_view keepKey, std::string_view uninstallCommand);

} // namespace orv
