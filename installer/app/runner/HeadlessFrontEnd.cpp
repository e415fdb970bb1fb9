#include "installer/app/runner/HeadlessFrontEnd.h"

#include "foundation/processes/WinTools.h"
#include "installer/engine/archives/DistrSource.h"

namespace orv {

int THeadlessFrontEnd::Present(const TMessageBoxRequest& request) {
    return PresentMessageBox(request, request.Buttons.size() > 1);
}

int THeadlessFrontEnd::RequestFile(std::string&, const std::string&, const std::string&) {
    // No dialog to show: the missing file ends the operation.
    return kRequestFileAbort;
}

} // namespace orv
