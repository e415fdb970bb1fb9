// setup: the launcher that starts the installer from a work folder.
#include "foundation/processes/WinTools.h"
#include "foundation/run/ProgramRun.h"
#include "launcher/SetupLauncher.h"
#include "platform/processes/Sessions.h"
#include "platform/ui/QtMessageBox.h"

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orv;

// The launcher has no window; Qt starts only when a box must be shown.
class TLazyMessageBoxes {
public:
    TLazyMessageBoxes(int& argc, char** argv) : Argc(argc), Argv(argv) {}

    int Present(const TMessageBoxRequest& request) {
        if (!Application) {
            Application = std::make_unique<QApplication>(Argc, Argv);
        }
        return ShowQtMessageBox(request);
    }

private:
    int& Argc;
    char** Argv;
    std::unique_ptr<QApplication> Application;
};

} // namespace

int main(int argc, char** argv) {
    const TProgramRun run(ESettingsChoice::None);
    TLazyMessageBoxes boxes(argc, argv);
    ProcessFlags().Interactive = DisplayAvailable();
    MessageBoxServices().Present = [&boxes](const TMessageBoxRequest& request) {
        return boxes.Present(request);
    };
    RunSetupLauncher(std::vector<std::string>(argv + 1, argv + argc));
    MessageBoxServices() = {};
    return 0;
}
