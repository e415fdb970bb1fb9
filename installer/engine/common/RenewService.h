#pragma once

namespace orv {

// Whether the maker's update service "OrvRenewService" is installed in a
// version (1.02 or later) that takes commands from this installer. This
// platform has no Windows services, so there is none.
bool IsRenewServiceCurrent();

} // namespace orv
