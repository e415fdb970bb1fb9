/*
 * Creates the QApplication on the first call to Application and keeps it for the object's
 * lifetime. PresentMessageBox makes sure it exists before the box is built.
 */
#include "platform/ui/LazyQtApplication.h"

#include "platform/ui/QtMessageBox.h"

namespace orv {

QApplication& TLazyQtApplication::Application() {
    if (!Instance)
        Instance = std::make_unique<QApplication>(Argc, Argv);
    return *Instance;
}

int TLazyQtApplication::PresentMessageBox(const TMessageBoxRequest& request) {
    Application();
    return ShowQtMessageBox(request);
}

} // namespace orv
