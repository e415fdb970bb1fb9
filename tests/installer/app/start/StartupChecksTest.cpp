/*
 * Tests two start checks. StartHelpFiles finds the application and tools help files in the start
 * directory or in C:\COMMON beside it. RenewServiceAvailability decides whether the service can be
 * used. That decision depends on a shared-memory command buffer existing, on the start directory
 * being on a plain local drive, and on the ServiceInUse flag.
 */
#include "installer/app/start/StartupChecks.h"

#include "installer/app/channel/RenewObjectNames.h"
#include "installer/app/channel/SharedMem.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

TEST(StartupChecksTest, HelpFilesInTheStartDirectoryOrTheCommonFolderBesideIt) {
    // One row per set of files under C:, with the expected application and tools help. SETUP.chm
    // is taken over SETUP.HLP. For the tools only OrvTools.hlp counts, in the start directory
    // first and otherwise in COMMON; an OrvTools.chm in the start directory is ignored.
    const struct {
        std::vector<std::string> Files; // below drive C:
        std::string Application;
        std::string Tools;
    } cases[] = {
        {{}, "", ""},
        {{"distr/SETUP.HLP", "distr/OrvTools.hlp"},
         "C:\\distr\\SETUP.HLP",
         "C:\\distr\\OrvTools.hlp"},
        // Windows Vista and later prefer the compiled HTML help.
        {{"distr/SETUP.HLP", "distr/SETUP.chm"}, "C:\\distr\\SETUP.chm", ""},
        {{"distr/SETUP.chm"}, "C:\\distr\\SETUP.chm", ""},
        {{"COMMON/OrvTools.hlp"}, "", "C:\\COMMON\\OrvTools.hlp"},
        {{"distr/OrvTools.chm", "COMMON/OrvTools.hlp"}, "", "C:\\COMMON\\OrvTools.hlp"},
        {{"distr/OrvTools.hlp", "COMMON/OrvTools.hlp"}, "", "C:\\distr\\OrvTools.hlp"},
    };
    for (const auto& c : cases) {
        const test::TTestRoot root;
        for (const std::string& file : c.Files)
            root.Write("drive_c/" + file, "help");
        const TStartHelpFiles files = StartHelpFiles("C:\\distr\\");
        EXPECT_EQ(files.Application, c.Application) << (c.Files.empty() ? "" : c.Files[0]);
        EXPECT_EQ(files.Tools, c.Tools) << (c.Files.empty() ? "" : c.Files[0]);
    }
}

TEST(StartupChecksTest, TheServiceIsUsableWithItsChannelAndForLocalDrivesOnly) {
    const test::TTestRoot root;
    EmulatedRoot();
    root.Write("server/share/distr/setup.ini", "");
    root.Write("drive_c/distr/setup.ini", "");
    // C: is fixed, N: is a network drive on \\srv\share, and S: is substituted for C:\distr, so
    // the same files are reachable through several kinds of path.
    root.Write("drives.ini", "[Drive C]\nType=fixed\nPath=drive_c\n"
                             "[Drive N]\nType=network\nUnc=\\\\srv\\share\n"
                             "[Drive S]\nType=substituted\nTarget=C:\\distr\n"
                             "[Shares]\n\\\\srv\\share=server/share\n");
    const auto usable = [](const std::string& startDir, bool serviceInUse) {
        TStartupState state;
        state.StartDir = startDir;
        state.ServiceInUse = serviceInUse;
        const TServiceAvailability service = RenewServiceAvailability(state);
        // No service of 1.02 or later is installed on this platform.
        EXPECT_FALSE(service.HandlesNetworkDrives);
        return service.Usable;
    };
    // Without the command buffer there is no channel to the service, so even a local start
    // directory is not usable.
    EXPECT_FALSE(usable("C:\\distr\\", false));
    // Creating the buffer under kRenewCommandBufferName provides the channel while the object is
    // alive.
    std::optional<TSharedMem> buffer = TSharedMem::Create(kRenewCommandBufferName, 65536);
    EXPECT_TRUE(usable("C:\\distr\\", false));
    // ServiceInUse makes the service unusable even with the channel present.
    EXPECT_FALSE(usable("C:\\distr\\", true));
    // A network letter, a substituted letter and a UNC path are all refused, though each leads to
    // an existing setup.ini.
    EXPECT_FALSE(usable("N:\\distr\\", false));
    EXPECT_FALSE(usable("S:\\", false));
    EXPECT_FALSE(usable("\\\\srv\\share\\distr\\", false));
    // Once the buffer is released the channel is gone and a local drive is refused again.
    buffer.reset();
    EXPECT_FALSE(usable("C:\\distr\\", false));
}

} // namespace
} // namespace orv
