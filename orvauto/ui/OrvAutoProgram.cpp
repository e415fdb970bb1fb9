/*
 * Runs the program from start to exit code. It checks for a display, creates the settings run and
 * the Qt application, makes sure only one instance runs, shows or hides the main form, and enters
 * the event loop. A failed check or an abort returns 1. A standard exception is first shown in an
 * error message box.
 */
#include "orvauto/ui/OrvAutoProgram.h"

#include "foundation/core/Errors.h"
#include "foundation/files/FileVersion.h"
#include "foundation/processes/ExecApi.h"
#include "foundation/processes/WinTools.h"
#include "foundation/run/ProgramRun.h"
#include "foundation/ui/BallonHint.h"
#include "orvauto/ProgramTitle.h"
#include "orvauto/start/ProgramStart.h"
#include "orvauto/ui/OrvAutoMainForm.h"
#include "platform/ui/QtMessageBox.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <cstdio>
#include <cstdlib>

namespace orv {

namespace {

bool HasDisplay() {
    // A display counts as present when any of the three variables is non-empty. QT_QPA_PLATFORM
    // lets the program run, for example offscreen, without X11 or Wayland.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

} // namespace

int RunOrvAuto(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fprintf(stderr, "%s\n", kNoDisplayText);
        return 1;
    }
    try {
        TProgramRun run(ESettingsChoice::Auto);
        QApplication application(argc, argv);
        MessageBoxServices().Present = ShowQtMessageBox;
        // When the common-controls check fails, the program ends with 1 before any window is
        // built.
        if (!CommonControlsCurrent(GetCommonControlsVersion()))
            return 1;
        if (!IsOnlyInstance(run.ProgramFileName(), true)) {
            // A second start asks the running instance to show itself and exits with 0.
            SignalRunningInstance();
            return 0;
        }
        application.setApplicationName(
            QString::fromUtf8(kProgramTitle.data(), kProgramTitle.size()));
        application.setApplicationDisplayName(application.applicationName());
        application.setDesktopFileName("orvauto");
        // Closing the window only hides it to the tray; the program quits only through the form's
        // closeEvent with its exit flag set.
        application.setQuitOnLastWindowClosed(false);
        TBallonHint hints;
        hints.SetActive(true);
        TOrvAutoMainForm form(QSystemTrayIcon::isSystemTrayAvailable());
        // Only the first argument is checked for the hide parameter.
        if (argc > 1 && IsHideParameter(argv[1]))
            form.StartHidden();
        else
            form.show();
        return application.exec();
    } catch (const EAbort&) {
        return 1;
    } catch (const std::exception& error) {
        ShowMessageBox(EMessageKind::Error, error.what());
        return 1;
    }
}

} // namespace orv
