#pragma once

#include "platform/windows/MessageBoxRequest.h"

// Shows a message box with Qt: the request's buttons and texts, its icon,
// above all other windows when asked, owned by the active window unless told
// otherwise, and centred by the programs' rule when asked. Returns the
// identifier of the button pressed; closing the box counts as Escape, and as
// the safest button where Escape does nothing.
namespace orv {

int ShowQtMessageBox(const TMessageBoxRequest& request);

} // namespace orv
