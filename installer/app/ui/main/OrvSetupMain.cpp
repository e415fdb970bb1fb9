// orvsetup: installs and services the maker's programs, with its main window
// for a user who sees it, or unattended from the command line.
#include "foundation/processes/WinTools.h"
#include "foundation/run/ProgramRun.h"
#include "installer/app/start/OrvSetupProgram.h"
#include "installer/app/ui/mainform/MainFormStart.h"
#include "platform/processes/Sessions.h"
#include "platform/text/TextCase.h"
#include "platform/ui/LazyQtApplication.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace orv;
    // Until the start has looked at the command line, a display is a user.
    ProcessFlags().Interactive = DisplayAvailable();
    // Whoever starts an unattended run reads the exit code, not a box: a
    // start that failed before the run could write its log says so there.
    bool unattended = false;
    for (int i = 1; i < argc; ++i)
        unattended = unattended || SameText(argv[i], "/AUTO");
    try {
        const TProgramRun run(ESettingsChoice::Setup);
        // Qt starts only for a window or a box a user can see.
        TLazyQtApplication qt(argc, argv);
        MessageBoxServices().Present = [&qt](const TMessageBoxRequest& request) {
            return qt.PresentMessageBox(request);
        };
        // As the start-up library split command lines: "" alone is no argument.
        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i) {
            if (*argv[i] != '\0')
                arguments.emplace_back(argv[i]);
        }
        // The window's factory runs only for a user who sees windows.
        const TStartWindowFactory window = [&qt]() -> std::unique_ptr<TStartWindow> {
            qt.Application();
            return std::make_unique<TMainFormStart>();
        };
        const int code = RunOrvSetup(run.ProgramFileName(), arguments, window);
        MessageBoxServices() = {};
        return code;
    } catch (const std::exception& error) {
        ShowMessageBox(EMessageKind::Error, error.what());
        MessageBoxServices() = {};
        return unattended ? 1 : 0;
    }
}
