/*
 * Checks the Windows folder lookups against an emulated machine root: fixed system folders,
 * program folders taken from the registry, and the fallbacks used when folders or environment
 * variables are missing. Each test gets a fresh TTestRoot, and SetUp calls EmulatedRoot() before
 * any lookup. TEnvironment sets variables around the temp-folder checks and restores them when it
 * is destroyed.
 */
#include "foundation/files/SysFolders.h"

#include "platform/files/Files.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestRoot.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object.
class TEnvironment {
public:
    // Name is kept only as a pointer, so the string it points to must outlive the object; the
    // tests pass string literals.
    TEnvironment(const char* name, const char* value) : Name(name) {
        if (const char* old = std::getenv(name))
            Old = old;
        // A null value removes the variable instead of setting it.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // Restores the earlier value, or removes the variable if it had none before.
    ~TEnvironment() { Old ? ::setenv(Name, Old->c_str(), 1) : ::unsetenv(Name); }

private:
    const char* Name;
    std::optional<std::string> Old;
};

class SysFoldersTest : public ::testing::Test {
protected:
    void SetUp() override { EmulatedRoot(); }
    test::TTestRoot Root;
};

TEST_F(SysFoldersTest, MachineFoldersComeFromTheSystemAndTheRegistry) {
    EXPECT_EQ(GetWindowsDir(), "C:\\windows");
    EXPECT_EQ(GetSystemDir(), "C:\\windows\\system32");
    EXPECT_EQ(GetProgramFilesDir(), "C:\\Program Files");
    EXPECT_EQ(GetDataAccessDir(), "C:\\Program Files\\Common Files\\Microsoft Shared\\DAO\\");
    RegSetValue(TRootKey::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                "CommonFilesDir", TRegValue::String("D:\\Общие"));
    EXPECT_EQ(GetCommonFilesDir(), "D:\\Общие");
    RegDeleteValue(TRootKey::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                   "ProgramFilesDir");
    // With the registry value gone, the lookup yields an empty string rather than a default.
    EXPECT_EQ(GetProgramFilesDir(), "");
    EXPECT_TRUE(DirectoryExists(GetProgramsFolder()));
    EXPECT_EQ(GetProgramsFolder(), "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs");
    // Without the shared ProgramData tree, the Programs folder falls back to the user's roaming
    // Start Menu.
    fs::remove_all(Root.DriveC() / "ProgramData");
    EXPECT_NE(GetProgramsFolder().find("\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu"),
              std::string::npos);
}

TEST_F(SysFoldersTest, TheTemporaryFolderFallsBackAsOnWindows) {
    EXPECT_NE(GetTempDir().find("\\AppData\\Local\\Temp\\"), std::string::npos);
    // With the user profiles removed, GetTempDir falls back to the TMP and TEMP variables.
    fs::remove_all(Root.DriveC() / "users");
    {
        const TEnvironment tmp("TMP", "/var/tmp");
        // A host path outside the emulated C: drive is reported through drive Z:.
        EXPECT_EQ(GetTempDir(), "Z:\\var\\tmp\\");
    }
    {
        const TEnvironment tmp("TMP", nullptr);
        const TEnvironment temp("TEMP", (Root.DriveC() / "tmp").c_str());
        // TMP is unset, so TEMP is used; a host path inside drive_c maps back to C:.
        EXPECT_EQ(GetTempDir(), "C:\\tmp\\");
    }
    const TEnvironment tmp("TMP", "");
    const TEnvironment temp("TEMP", nullptr);
    // An empty TMP counts as unset, and with neither variable set the result is C:\TEMP\.
    EXPECT_EQ(GetTempDir(), "C:\\TEMP\\");
    // Without profiles, the per-user folders fall back to paths under the Windows folder and the
    // drive root.
    EXPECT_EQ(GetUserAppDataDir(), "C:\\windows\\Application Data");
    EXPECT_EQ(GetUserDocumentsDir(), "C:\\My Documents");
}

TEST_F(SysFoldersTest, TheProgramKnowsItsOwnFile) {
    // Characters 1 and 2 are ":\", so the name is a drive-letter path.
    EXPECT_EQ(GetProgramFileName().substr(1, 2), ":\\");
    EXPECT_EQ(GetProgramFileName(), GetProgramPath() + "foundation_tests");
    EXPECT_EQ(GetProgramDir() + "\\", GetProgramPath());
    EXPECT_NE(GetUserAppDataDir().find("\\AppData\\Local"), std::string::npos);
    EXPECT_NE(GetUserDocumentsDir().find("\\Documents"), std::string::npos);
}

} // namespace
} // namespace orv
