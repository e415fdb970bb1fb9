/*
 * Keeps the process's one TProgramRun in a file-local pointer that Current and the free accessors
 * read. The constructor publishes the run only as its last step, so a throw partway through leaves
 * no current run.
 */
#include "foundation/run/ProgramRun.h"

#include "foundation/core/Errors.h"
#include "foundation/files/SysFolders.h"

#include <exception>

namespace orv {

namespace {

TProgramRun* TheRun = nullptr;

} // namespace

TProgramRun::TProgramRun(ESettingsChoice settings, std::string programFileName)
    : FileName(programFileName.empty() ? GetProgramFileName() : std::move(programFileName)),
      Program(ComputeProgramPaths(FileName)) {
    if (TheRun)
        throw EOrvError("TProgramRun: the program has started already");
    switch (settings) {
    case ESettingsChoice::None:
        break;
    case ESettingsChoice::Setup:
        Stores = ChooseSetupSettings(FileName, Program);
        break;
    case ESettingsChoice::Auto:
        Stores = ChooseAutoSettings(FileName, Program);
        break;
    }
    Temp = std::make_unique<TTempDirectory>();
    TheRun = this;
}

TProgramRun::~TProgramRun() {
    // The base is copied before Temp is reset, because resetting releases and deletes the
    // temporary directory. The whole temporary folder is then swept under the clean-up lock.
    TheRun = nullptr;
    const std::string base = Temp->Base();
    Temp.reset();
    try {
        ClearDirectory(base, false, false);
    } catch (const std::exception&) {
        // The end of the program is no place for errors.
    }
}

TProgramRun* TProgramRun::Current() {
    return TheRun;
}

TProgIni* ProgIni() {
    return TheRun ? TheRun->Settings().Current : nullptr;
}

std::string ProgramTempPath() {
    return TheRun ? TheRun->TempDirectory().Path() : std::string();
}

} // namespace orv
