#pragma once

#include "foundation/run/Tempdir.h"
#include "foundation/settings/ProgramPaths.h"
#include "foundation/settings/ProgramSettings.h"

#include <memory>
#include <string>
#include <string_view>

// The start and the end of a program. `main` creates one TProgramRun before
// anything else and keeps it to the end; it is the one process-wide owner of
// what the programs' units set up when they initialised: the program paths,
// the settings stores and the private temporary directory. Nothing of it is a
// static object, so nothing depends on the order of static initialisation.
namespace orv {

enum class ESettingsChoice {
    None,  // setup: no settings
    Setup, // orvsetup's store
    Auto,  // orvauto's four stores
};

class TProgramRun {
public:
    // Computes the paths from the program file (a Windows path; the running
    // program's own file by default), chooses the settings stores, and
    // creates and locks the private temporary directory (ending the program
    // when it cannot). Only one run exists at a time (EOrvError otherwise).
    explicit TProgramRun(ESettingsChoice settings, std::string programFileName = {});
    // Deletes the temporary directory, removes the stale directories of
    // programs that ended without doing so (unless another process is at it),
    // then flushes and frees the settings stores. Never raises.
    ~TProgramRun();
    TProgramRun(const TProgramRun&) = delete;
    TProgramRun& operator=(const TProgramRun&) = delete;

    // The run of this process, or nothing.
    static TProgramRun* Current();

    const std::string& ProgramFileName() const { return FileName; }
    const TProgramPaths& Paths() const { return Program; }
    TSettingsStores& Settings() { return Stores; }
    const TTempDirectory& TempDirectory() const { return *Temp; }

private:
    std::string FileName;
    TProgramPaths Program;
    TSettingsStores Stores;
    std::unique_ptr<TTempDirectory> Temp;
};

// The current settings store of the running program; nothing without a run
// or without settings.
TProgIni* ProgIni();

// The private temporary directory of the running program, with "\"; empty
// without a run.
std::string ProgramTempPath();

} // namespace orv
