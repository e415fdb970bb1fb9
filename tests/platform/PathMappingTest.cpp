/*
 * Tests the mapping between Windows paths and host paths under an emulated root, and the setup of
 * that root on first use. Every test starts with an empty root from TTestRoot; EmulatedRoot()
 * creates drives, special folders and defaults the first time it is called. HostPath resolves
 * drive letters, case-insensitive components, ".." and the current directory, and throws EWinError
 * for paths it refuses. FullWindowsPath and WindowsPathOfHost map the other way, with host paths
 * outside every drive shown under Z:.
 */
#include "platform/machine/PathMapping.h"

#include "platform/machine/Drives.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/shell/ShellFolders.h"
#include "platform/system/WinError.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Returns the code of the EWinError that HostPath throws for path, or 0 when the path maps.
int ErrorCode(std::string_view path) {
    try {
        HostPath(path);
    } catch (const EWinError& error) {
        return error.Code;
    }
    return 0;
}

// On first use every special folder exists as a directory on the host.
TEST(EmulatedRoot, IsCreatedWithItsDefaultsOnFirstUse) {
    const test::TTestRoot root;
    EXPECT_EQ(EmulatedRoot(), root.Dir());
    for (const TSpecialFolder folder :
         {TSpecialFolder::Windows, TSpecialFolder::System, TSpecialFolder::ProgramFiles,
          TSpecialFolder::CommonFiles, TSpecialFolder::CommonPrograms, TSpecialFolder::UserPrograms,
          TSpecialFolder::LocalAppData, TSpecialFolder::RoamingAppData, TSpecialFolder::Documents,
          TSpecialFolder::Temp})
        EXPECT_TRUE(fs::is_directory(HostPath(SpecialFolderPath(folder))))
            << SpecialFolderPath(folder);
    EXPECT_EQ(HostPath("C:\\Windows\\System32"), root.DriveC() / "windows" / "system32");
    EXPECT_EQ(DriveType("C:\\"), TDriveType::Fixed);
    // Bit n stands for drive letter 'A' + n, so bit 2 is C: and bit 25 is Z:.
    EXPECT_EQ(LogicalDrives(), (1u << 2) | (1u << 25));
    EXPECT_EQ(WindowsVersion().Major, 6u);
    EXPECT_EQ(WindowsVersion().Minor, 1u);
}

// Four child processes set up the machine at the same moment; each throws if C:\windows does not
// map. drives.ini must then hold exactly the default text, not a torn or repeated copy.
TEST(EmulatedRoot, ConcurrentFirstUseCreatesOneSoundMachine) {
    const test::TTestRoot root;
    EXPECT_TRUE(test::RunInChildren(4, [](int) {
        EmulatedRoot();
        if (HostPath("C:\\windows").empty())
            throw 1;
    }));
    EXPECT_EQ(test::ReadFile(root.Dir() / "drives.ini"), DefaultDrivesFileText());
}

TEST(PathMapping, ResolvesEachComponentWithoutCase) {
    const test::TTestRoot root;
    EmulatedRoot();
    // Each component is found without regard to case, Cyrillic included, so
    // "ПРОГРАММЫ\ёлка\файл.TXT" reaches the file written as "Программы/Ёлка/Файл.txt".
    const fs::path cyrillic = root.Write("drive_c/Программы/Ёлка/Файл.txt", "x");
    EXPECT_EQ(HostPath("c:\\ПРОГРАММЫ\\ёлка\\файл.TXT"), cyrillic);
    // A new name keeps the case given, below the existing part found without case.
    EXPECT_EQ(HostPath("C:\\программы\\Новая Папка\\New.TXT"),
              root.DriveC() / "Программы" / "Новая Папка" / "New.TXT");
    // The exact name wins over a name differing in case.
    root.Write("drive_c/Программы/файл.txt", "y");
    EXPECT_EQ(HostPath("C:\\Программы\\Ёлка\\..\\файл.txt"),
              root.DriveC() / "Программы" / "файл.txt");
    // ".." above the drive root stays at the root, so three of them still end at C:\Программы.
    EXPECT_EQ(HostPath("C:\\..\\..\\..\\Программы"), root.DriveC() / "Программы");
}

TEST(PathMapping, HostPathsBecomeWindowsPathsAndBack) {
    const test::TTestRoot root;
    EmulatedRoot();
    // A host path outside every drive is shown under Z:, and a Z: path goes back to the same host
    // path after its ".." is resolved.
    EXPECT_EQ(FullWindowsPath("/etc/passwd"), "Z:\\etc\\passwd");
    EXPECT_EQ(HostPath("/etc/passwd"), fs::path("/etc/passwd"));
    EXPECT_EQ(HostPath("Z:\\etc\\..\\etc\\passwd"), fs::path("/etc/passwd"));
    EXPECT_EQ(FullWindowsPath((root.DriveC() / "windows").native()), "C:\\windows");
    EXPECT_EQ(WindowsPathOfHost(root.DriveC()), "C:\\");
    EXPECT_EQ(WindowsPathOfHost(root.DriveC() / "a" / "Б"), "C:\\a\\Б");
    // The current directory is the host's, seen through the drives.
    SetCurrentDirectory("C:\\WINDOWS");
    // The stored directory is the host's, so the name given in capitals reads back in the case of
    // the folder on disk.
    EXPECT_EQ(CurrentDirectory(), "C:\\windows");
    // Relative paths resolve against the current directory; a path starting with "\" resolves
    // against the root of its drive.
    EXPECT_EQ(FullWindowsPath("system32\\..\\x.ini"), "C:\\windows\\x.ini");
    EXPECT_EQ(FullWindowsPath("\\ProgramData"), "C:\\ProgramData");
}

// A user writes folders in the drives file as shells complete them, with "/" at the end.
TEST(PathMapping, DrivesWrittenWithATrailingSlashStillHoldTheirFiles) {
    const test::TTestRoot root;
    EmulatedRoot();
    // Both drives end in "/"; the reverse mappings must still find C: and D: and put nothing after
    // the drive letter at their roots.
    root.Write("drives.ini", "[Drive C]\nType=fixed\nPath=drive_c/\n"
                             "[Drive D]\nType=fixed\nPath=" +
                                 (root.Dir() / "data").native() + "/\n");
    EXPECT_EQ(WindowsPathOfHost(root.DriveC() / "windows"), "C:\\windows");
    EXPECT_EQ(WindowsPathOfHost(root.Dir() / "data"), "D:\\");
    EXPECT_EQ(FullWindowsPath((root.Dir() / "data" / "x").native()), "D:\\x");
}

TEST(PathMapping, RefusesWhatWindowsRefuses) {
    const test::TTestRoot root;
    // An unknown drive letter gives kErrorPathNotFound, "|" and "?" give kErrorInvalidName, and a
    // share on an unknown server gives kErrorBadNetPath.
    EXPECT_EQ(ErrorCode("Q:\\x"), kErrorPathNotFound);
    EXPECT_EQ(ErrorCode("C:\\a|b"), kErrorInvalidName);
    EXPECT_EQ(ErrorCode("C:\\a\\b?"), kErrorInvalidName);
    EXPECT_EQ(ErrorCode("\\\\nobody\\share\\x"), kErrorBadNetPath);
    try {
        // A missing directory cannot become current; the expected code is kErrorFileNotFound.
        SetCurrentDirectory("C:\\windows\\nothing");
        ADD_FAILURE();
    } catch (const EWinError& error) {
        EXPECT_EQ(error.Code, kErrorFileNotFound);
    }
}

} // namespace
} // namespace orv
