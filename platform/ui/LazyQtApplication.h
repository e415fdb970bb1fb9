#pragma once

#include "platform/windows/MessageBoxRequest.h"

#include <QApplication>
#include <memory>

// The Qt application of a program that may never show a window (the
// launcher, a start of the installer without a user): it is made only when
// the first window or message box needs it, so a run without a display never
// touches one.
namespace orv {

class TLazyQtApplication {
public:
    // Qt keeps `argc` and `argv`; they must outlive this object.
    TLazyQtApplication(int& argc, char** argv) : Argc(argc), Argv(argv) {}

    // The application, made on first use.
    QApplication& Application();
    // Shows a message box with Qt (ShowQtMessageBox), starting Qt first.
    int PresentMessageBox(const TMessageBoxRequest& request);

private:
    int& Argc;
    char** Argv;
    std::unique_ptr<QApplication> Instance;
};

} // namespace orv
