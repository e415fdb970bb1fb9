// setup: the launcher that starts the installer from a work folder.
#include "foundation/processes/WinTools.h"
#include "foundation/run/ProgramRun.h"
#include "launcher/SetupLauncher.h"
#include "platform/processes/Sessions.h"
#include "platform/ui/LazyQtApplication.h"

#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace orv;
    // The launcher has no window; Qt starts only when a box must be shown.
    TLazyQtApplication qt(argc, argv);
    ProcessFlags().Interactive = DisplayAvailable();
    MessageBoxServices().Present = [&qt](const TMessageBoxRequest& request) {
        return qt.PresentMessageBox(request);
    };
    int code = 0;
    // The run itself may fail, for a program the machine's drives cannot reach.
    try {
        const TProgramRun run(ESettingsChoice::None);
        RunSetupLauncher(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        ShowMessageBox(EMessageKind::Error, error.what());
        code = 1;
    }
    MessageBoxServices() = {};
    return code;
}
