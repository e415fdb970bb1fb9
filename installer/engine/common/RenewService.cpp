/*
 * Always reports that no current update service is present.
 */
#include "installer/engine/common/RenewService.h"

namespace orv {

bool IsRenewServiceCurrent() {
    return false;
}

} // namespace orv
