/*
 * Tests how program folders are derived from an executable's path and how settings stores are
 * chosen for the setup program and the auto program on an emulated root. ComputeProgramPaths turns
 * the executable path into a TProgramPaths. ChooseSetupSettings or ChooseAutoSettings takes that
 * and returns a TSettingsStores: several TProgIni owners plus Current, a raw pointer to the one in
 * use. Further checks cover reading and writing form-style integers across the local and Windows
 * stores, and the common ini in the Windows directory.
 */
#include "foundation/settings/ProgramSettings.h"

#include "foundation/settings/OrvIni.h"
#include "foundation/settings/ProgramPaths.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/machine/PathMapping.h"
#include "platform/registry/Registry.h"
#include "platform/shell/ShellFolders.h"
#include "tests/support/TestRoot.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// The two program files the stores are chosen for; both lie in the program folder that SetUp
// creates.
constexpr const char* kSetup = "C:\\Program Files\\ORV\\orvsetup.exe";
constexpr const char* kAuto = "C:\\Program Files\\ORV\\orvauto.exe";

class ProgramSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        // Created so that tests can put an ini file beside the program before stores are chosen.
        fs::create_directories(ProgramDir());
    }

    fs::path ProgramDir() const { return Root.DriveC() / "Program Files" / "ORV"; }
    fs::path WindowsDir() const { return Root.DriveC() / "windows"; }
    // Gives nullopt for a missing value, so EXPECT_EQ against a plain text fails rather than
    // matching "".
    static std::optional<std::string> UserValue(std::string_view key, std::string_view section,
                                                std::string_view name) {
        const auto value = RegQueryValue(TRootKey::CurrentUser,
                                         std::string(key) + "\\" + std::string(section), name);
        return value ? std::optional<std::string>(value->Data) : std::nullopt;
    }

    test::TTestRoot Root;
};

TEST_F(ProgramSettingsTest, PathsComeFromTheProgramFile) {
    const TProgramPaths paths = ComputeProgramPaths(kSetup);
    // The name is the base name without extension, upper-cased. "Path" members end in a backslash
    // and "Dir" members don't. DATA, DISTR and FR\FRF hang off the program folder.
    EXPECT_EQ(paths.ProgramName, "ORVSETUP");
    EXPECT_EQ(paths.ProgramPath, "C:\\Program Files\\ORV\\");
    EXPECT_EQ(paths.ProgramDir, "C:\\Program Files\\ORV");
    EXPECT_EQ(paths.ParentPath, "C:\\Program Files\\");
    EXPECT_EQ(paths.ParentDir, "C:\\Program Files");
    EXPECT_EQ(paths.ProgramDrive, "C:");
    EXPECT_EQ(paths.DataPath, "C:\\Program Files\\ORV\\DATA");
    EXPECT_EQ(paths.CleanDataPath, "C:\\Program Files\\ORV\\DATA\\CLEAN");
    EXPECT_EQ(paths.DistrPath, "C:\\Program Files\\ORV\\DISTR\\");
    EXPECT_EQ(paths.ReportFormsPath, "C:\\Program Files\\ORV\\FR\\FRF\\");
    EXPECT_EQ(paths.WorkingPath, paths.ProgramPath);
    EXPECT_EQ(paths.UserDataPath,
              SpecialFolderPath(TSpecialFolder::LocalAppData) + "\\ORV\\ORVSETUP\\");
    EXPECT_EQ(paths.UserDocumentsPath,
              SpecialFolderPath(TSpecialFolder::Documents) + "\\ORV\\ORVSETUP\\");
    // Computing the paths does not create the user data folder.
    EXPECT_FALSE(DirectoryExists(paths.UserDataPath));

    struct TCase {
        const char* File;
        const char* Name;
        const char* Drive;
        const char* Parent;
    };
    // A dotted name is cut at its first dot, a UNC path's drive is \\server\share, a Cyrillic name
    // is upper-cased, and a file without an extension keeps its whole name.
    for (const TCase& each : {
             TCase{"D:\\Tools\\orv.setup.v2.exe", "ORV", "D:", "D:\\"},
             TCase{"\\\\server\\share\\orv\\расчёт.exe", "РАСЧЁТ", "\\\\server\\share",
                   "\\\\server\\share\\"},
             TCase{"C:\\orvauto", "ORVAUTO", "C:", "C:\\"},
         }) {
        const TProgramPaths other = ComputeProgramPaths(each.File);
        EXPECT_EQ(other.ProgramName, each.Name) << each.File;
        EXPECT_EQ(other.ProgramDrive, each.Drive) << each.File;
        EXPECT_EQ(other.ParentPath, each.Parent) << each.File;
    }
}

TEST_F(ProgramSettingsTest, UserFoldersFallBackWhenTheSystemHasNone) {
    const fs::path profile = HostPath(SpecialFolderPath(TSpecialFolder::Profile));
    // Without LocalAppData, the user data path falls back to AppData\Roaming.
    fs::remove_all(profile / "AppData" / "Local");
    EXPECT_NE(ComputeProgramPaths(kAuto).UserDataPath.find("\\AppData\\Roaming\\ORV\\ORVAUTO\\"),
              std::string::npos);
    // With no profile at all, both user folders fall back to fixed places on drive C.
    fs::remove_all(profile);
    const TProgramPaths paths = ComputeProgramPaths(kAuto);
    EXPECT_EQ(paths.UserDataPath, "C:\\windows\\Application Data\\ORV\\ORVAUTO\\");
    EXPECT_EQ(paths.UserDocumentsPath, "C:\\My Documents\\ORV\\ORVAUTO\\");
}

TEST_F(ProgramSettingsTest, OrvSetupKeepsItsSettingsInTheWindowsDirectory) {
    // The setup program's Current store is the Windows store, a writable file in the Windows
    // directory; writing through it creates no registry key.
    const TSettingsStores stores = ChooseSetupSettings(kSetup, ComputeProgramPaths(kSetup));
    ASSERT_EQ(stores.Current, stores.Windows.get());
    EXPECT_FALSE(stores.Current->UseRegistry());
    EXPECT_FALSE(stores.Current->ReadOnly());
    EXPECT_EQ(stores.Current->FileName(), "C:\\windows\\orvsetup.ini");
    stores.Current->WriteString("TMainForm", "Left", "10");
    EXPECT_NE(test::ReadFile(WindowsDir() / "orvsetup.ini").find("Left=10"), std::string::npos);
    EXPECT_FALSE(RegKeyExists(TRootKey::CurrentUser, "Software\\ORV\\ORVSETUP"));
}

// Ways a settings file cannot be written that hold for every user, root too.
TEST_F(ProgramSettingsTest, AnUnwritableWindowsDirectoryFallsBackToTheRegistry) {
    struct TCase {
        const char* Name;
        std::function<void(const fs::path& windows)> Spoil;
    };
    // Each case makes the Windows-directory file unwritable in a way that holds for root too.
    const TCase cases[] = {
        {"read-only settings file",
         [](const fs::path& windows) {
             std::ofstream(windows / "orvsetup.ini") << "[TMainForm]\r\nLeft=1\r\n";
             SetFileAttributes("C:\\windows\\orvsetup.ini", kAttrReadOnly);
         }},
        {"a directory in the settings file's place",
         [](const fs::path& windows) { fs::create_directories(windows / "orvsetup.ini"); }},
        {"the Windows directory is a file",
         [](const fs::path& windows) {
             fs::remove_all(windows);
             std::ofstream(windows) << "x";
         }},
    };
    for (const TCase& each : cases) {
        SCOPED_TRACE(each.Name);
        // A fresh root per case keeps one spoiling from carrying into the next.
        test::TTestRoot machine;
        EmulatedRoot();
        each.Spoil(machine.DriveC() / "windows");
        const TProgramPaths paths = ComputeProgramPaths(kSetup);
        const TSettingsStores stores = ChooseSetupSettings(kSetup, paths);
        ASSERT_TRUE(stores.Current);
        EXPECT_TRUE(stores.Current->UseRegistry());
        EXPECT_FALSE(stores.Current->ReadOnly());
        EXPECT_EQ(stores.Current->RegistryKey(), "Software\\ORV\\ORVSETUP");
        // Falling back to the registry creates the user data folder.
        EXPECT_TRUE(DirectoryExists(paths.UserDataPath));
        stores.Current->WriteInteger("TMainForm", "Left", 20);
        EXPECT_EQ(UserValue("Software\\ORV\\ORVSETUP", "TMainForm", "Left"), "20");
    }
}

TEST_F(ProgramSettingsTest, ADirectoryWithoutWritePermissionFallsBackToTheRegistry) {
    // Root passes the permission bits, so the check would say nothing there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root; the other ways are tested above";
    fs::permissions(WindowsDir(), fs::perms(0555));
    const TSettingsStores stores = ChooseSetupSettings(kSetup, ComputeProgramPaths(kSetup));
    // The permission is given back right after the call, before any check.
    fs::permissions(WindowsDir(), fs::perms(0755));
    EXPECT_TRUE(stores.Current->UseRegistry());
    // The failed probe leaves no file behind.
    EXPECT_FALSE(fs::exists(WindowsDir() / "orvsetup.ini"));
}

TEST_F(ProgramSettingsTest, OrvAutoWithRegistrySetKeepsEverythingInTheRegistry) {
    // Registry=1 in the program folder's ini switches the auto program to the registry.
    std::ofstream(ProgramDir() / "orvauto.ini") << "[Settings]\r\nRegistry=1\r\n";
    const TSettingsStores stores = ChooseAutoSettings(kAuto, ComputeProgramPaths(kAuto));
    // The local store stays a writable file, while the program, Windows and chosen stores all use
    // the registry.
    EXPECT_FALSE(stores.LocalReadOnly);
    EXPECT_FALSE(stores.Local->UseRegistry());
    for (const TProgIni* store : {stores.Program.get(), stores.Windows.get(), stores.Chosen.get()})
        EXPECT_TRUE(store->UseRegistry());
    ASSERT_EQ(stores.Current, stores.Program.get());
    stores.Current->WriteString("TMainForm", "Left", "10");
    EXPECT_EQ(UserValue("Software\\ORV\\ORVAUTO", "TMainForm", "Left"), "10");
    // A missing InWindows is written back as "0".
    EXPECT_EQ(UserValue("Software\\ORV\\ORVAUTO", "IniFile", "InWindows"), "0");
    // The local file keeps only what the write probe leaves, as on Windows.
    EXPECT_EQ(test::ReadFile(ProgramDir() / "orvauto.ini"),
              "[Settings]\r\nRegistry=1\r\n[CheckWrite]\r\n");
    // Nothing is written to the Windows directory's ini.
    EXPECT_FALSE(fs::exists(WindowsDir() / "orvauto.ini"));
}

TEST_F(ProgramSettingsTest, InWindowsChoosesTheCurrentStoreAndIsWrittenBackAsRead) {
    struct TCase {
        const char* Stored; // nullptr: missing
        const char* Written;
        int Current; // 0 program, 1 Windows, 2 chosen
    };
    // "0x1" reads as 1 and is written back as "1", and "abc" becomes "0". "7" is written back
    // unchanged, but no store has that index, so Current falls back to the program store.
    for (const TCase& each : {TCase{nullptr, "0", 0}, TCase{"1", "1", 1}, TCase{"2", "2", 2},
                              TCase{"0x1", "1", 1}, TCase{"abc", "0", 0}, TCase{"7", "7", 0}}) {
        SCOPED_TRACE(each.Stored ? each.Stored : "missing");
        std::ofstream(ProgramDir() / "orvauto.ini")
            << (each.Stored ? std::string("[IniFile]\r\nInWindows=") + each.Stored + "\r\n" : "");
        const TSettingsStores stores = ChooseAutoSettings(kAuto, ComputeProgramPaths(kAuto));
        const TProgIni* expected[] = {stores.Program.get(), stores.Windows.get(),
                                      stores.Chosen.get()};
        EXPECT_EQ(stores.Current, expected[each.Current]);
        EXPECT_EQ(stores.Program->ReadString("IniFile", "InWindows", ""), each.Written);
        // The chosen and Windows stores keep their file names whatever InWindows says.
        EXPECT_EQ(stores.Chosen->FileName(), "C:\\Program Files\\ORV\\orvauto.ini");
        EXPECT_EQ(stores.Windows->FileName(), "C:\\windows\\orvauto.ini");
    }
}

TEST_F(ProgramSettingsTest, FormStylesReadTheLocalFileThenTheWindowsStore) {
    std::ofstream(ProgramDir() / "orvauto.ini")
        << "[TMainForm]\r\nFormColor=100\r\nFontColor=5\r\n";
    std::ofstream(WindowsDir() / "orvauto.ini") << "[TMainForm]\r\nFontColor=7\r\n";
    // A value in the Windows store wins (FontColor 7 over 5). The local file fills in when the
    // Windows store lacks the value (FormColor 100), and the default comes back when neither has
    // it.
    TSettingsStores stores = ChooseAutoSettings(kAuto, ComputeProgramPaths(kAuto));
    EXPECT_EQ(ReadFormStyleInteger(stores, "TMainForm", "FormColor", 0), 100);
    EXPECT_EQ(ReadFormStyleInteger(stores, "TMainForm", "FontColor", 0), 7);
    EXPECT_EQ(ReadFormStyleInteger(stores, "TMainForm", "Missing", 3), 3);
    // The write goes to the Windows store only; the local file keeps 100.
    WriteFormStyleInteger(stores, "TMainForm", "FormColor", 200);
    EXPECT_EQ(stores.Windows->ReadInteger("TMainForm", "FormColor", 0), 200);
    EXPECT_EQ(stores.Local->ReadInteger("TMainForm", "FormColor", 0), 100);
}

TEST_F(ProgramSettingsTest, OrvIniIsAlwaysTheWindowsDirectorysFile) {
    // The current directory is set to the program folder, and an orv.ini there must still be
    // ignored.
    SetCurrentDirectory("C:\\Program Files\\ORV");
    std::ofstream(ProgramDir() / "orv.ini") << "[Common]\r\nLanguageID=$00000409\r\n";
    WriteCommonIni("Common", "LanguageID", "$00000419");
    // An empty value reads back as the default, the same as a missing one.
    WriteCommonIni("Common", "Empty", "");
    EXPECT_EQ(ReadCommonIni("Common", "LanguageID", "none"), "$00000419");
    EXPECT_EQ(ReadCommonIni("Common", "Empty", "default"), "default");
    EXPECT_EQ(ReadCommonIni("Other", "Missing", "default"), "default");
    EXPECT_NE(test::ReadFile(WindowsDir() / "orv.ini").find("LanguageID=$00000419"),
              std::string::npos);
    // The program folder's orv.ini stays untouched, byte for byte.
    EXPECT_EQ(test::ReadFile(ProgramDir() / "orv.ini"), "[Common]\r\nLanguageID=$00000409\r\n");
}

} // namespace
} // namespace orv
