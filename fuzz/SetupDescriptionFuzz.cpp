#include "FuzzCheck.h"
#include "ScratchMachine.h"
#include "foundation/core/Errors.h"
#include "installer/engine/common/SetupIniValues.h"
#include "installer/engine/setup/InstallRecords.h"
#include "installer/engine/setup/SetupDescription.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

// A product's description ("Setup.ini") comes with every distribution, and
// the installation's "InstCfg.ini" beside it may be edited by hand. The
// first byte chooses whether a language section is asked for; the rest is
// both files. The description reads or fails with a message, and what it
// gives holds the values it cannot do without; the options written into the
// installation's file, whatever the file held, read back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string language = data[0] % 2 == 0 ? "" : "$00000419";
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto dir = orv::fuzz::ScratchDriveC() / "d";
    std::filesystem::create_directories(dir);
    for (const char* name : {"Setup.ini", "InstCfg.ini"})
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << text;

    std::string section = "ORV";
    try {
        const orv::TSetupDescription description =
            orv::ReadSetupDescriptionFile("C:\\d\\Setup.ini", language);
        orv::fuzz::Require(!description.ProductSection.empty() &&
                               !description.ProductName.empty() && !description.Version.empty() &&
                               !description.FilesLst.empty(),
                           "a description that reads names its product, version and list");
        section = description.ProductSection;
    } catch (const orv::EOrvError&) {
    }
    orv::ReadSetupMainFile("C:\\d");
    orv::ReadSetupVersion("C:\\d");
    orv::ReadSetupFilesList("C:\\d");
    orv::ReadMakeDistr("C:\\d", section);

    const orv::TInstallConfig before = orv::ReadInstallConfig("C:\\d", section, "ORV");
    try {
        orv::WriteBackupOptions("C:\\d", section, !before.BackupFiles, !before.RenewService);
        const orv::TInstallConfig after = orv::ReadInstallConfig("C:\\d", section, "ORV");
        orv::fuzz::Require(after.BackupFiles != before.BackupFiles &&
                               after.RenewService != before.RenewService,
                           "the options written read back");
    } catch (const orv::EOrvError&) {
    }
    return 0;
}
