/*
 * Tests moves that are put off until the host has restarted. MoveFileAtRestart records each source
 * and target in the machine registry value PendingFileRenameOperations as a REG_MULTI_SZ.
 * CarryOutPendingFileOperations takes a boot id: given the id of the boot that recorded the moves
 * it does nothing, and given any other id it performs them and removes the value. An empty target
 * deletes the source instead of moving it.
 */
#include "platform/registry/PendingFileOperations.h"

#include "platform/machine/PathMapping.h"
#include "platform/registry/Registry.h"
#include "tests/support/ScratchEnvironment.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

TEST(PendingFileOperations, CarriedOutOnlyAfterTheHostRebooted) {
    test::TScratchEnvironment scratch;
    const fs::path dir = scratch.Path() / "files";
    fs::create_directories(dir);
    std::ofstream(dir / "orvauto.exe") << "old";
    std::ofstream(dir / "orvauto.new") << "new";
    std::ofstream(dir / "orvauto.old") << "older";
    // The .new file is to replace the existing .exe, and the .old file, with an empty target, is
    // to be deleted.
    const std::string target = WindowsPathOfHost(dir / "orvauto.exe");
    MoveFileAtRestart(WindowsPathOfHost(dir / "orvauto.new"), target);
    MoveFileAtRestart(WindowsPathOfHost(dir / "orvauto.old"), "");

    const auto value =
        RegQueryValue(TRootKey::LocalMachine, "SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                      "PendingFileRenameOperations");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Type, kRegMultiSz);

    // The same boot: nothing happens yet.
    CarryOutPendingFileOperations(HostBootId());
    EXPECT_TRUE(fs::exists(dir / "orvauto.new"));

    // Any id but this boot's counts as a restart: the .new file has replaced the .exe content and
    // the .old file is gone.
    CarryOutPendingFileOperations("another-boot");
    EXPECT_FALSE(fs::exists(dir / "orvauto.new"));
    EXPECT_FALSE(fs::exists(dir / "orvauto.old"));
    std::ifstream replaced(dir / "orvauto.exe");
    std::string content;
    replaced >> content;
    EXPECT_EQ(content, "new");
    // The value is removed once the moves are done, so a later start does not repeat them.
    EXPECT_FALSE(RegQueryValue(TRootKey::LocalMachine,
                               "SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                               "PendingFileRenameOperations"));
}

// The restart runs in another current directory: what is stored is the full path.
TEST(PendingFileOperations, RelativeNamesAreStoredAsFullPaths) {
    test::TScratchEnvironment scratch;
    const fs::path dir = scratch.Path() / "files";
    fs::create_directories(dir);
    std::ofstream(dir / "orvauto.new") << "new";
    std::ofstream(dir / "orvauto.exe") << "old";
    const fs::path savedCurrent = fs::current_path();
    SetCurrentDirectory(WindowsPathOfHost(dir));
    // Both names are relative to dir here; the stored entries must already be full paths.
    MoveFileAtRestart("orvauto.new", ".\\orvauto.exe");

    // The current directory no longer contains the files when the moves run.
    SetCurrentDirectory("C:\\");
    CarryOutPendingFileOperations("another-boot");
    EXPECT_FALSE(fs::exists(dir / "orvauto.new"));
    std::ifstream replaced(dir / "orvauto.exe");
    std::string content;
    replaced >> content;
    EXPECT_EQ(content, "new");
    // SetCurrentDirectory changed the host's current directory, so the test puts it back for the
    // tests that follow.
    fs::current_path(savedCurrent);
}

} // namespace
} // namespace orv
