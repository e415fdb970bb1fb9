#include "installer/engine/distr/DIVersion.h"
#include "installer/engine/setup/DeadRunLeftovers.h"
#include "installer/engine/setup/OrvSetup.h"

namespace orv {

// Run on the installed copy, so SourceDir is the installation.
void TOrvSetup::BuildDistribution(const std::string& targetDir) {
    ReadSetupDescription(false);
    LoadProgramList();
    RemoveDeadRunLeftovers(*this, targetDir);
    TDIVersion version(Version, SourceDir + FilesLst);
    version.OnMessage = OnMessage;
    version.OnProgress = OnProgress;
    version.Prepare(SourceDir);
    version.Build(targetDir, ProductName, FilesLst, InstallDir);
}

} // namespace orv
