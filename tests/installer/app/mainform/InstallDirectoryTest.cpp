/*
 * Tests the path helpers behind the install directory field: joining a drive and an edit,
 * splitting a directory for display, adding or removing a product sub-directory, choosing the
 * proposed directory, and picking where a folder browser starts. Only the last test touches files,
 * through an emulated root where C:\Apps exists.
 */
#include "installer/app/mainform/InstallDirectory.h"

#include "installer/app/runner/SubDirectory.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(InstallDirectory, TheFullDirectoryIsTheDriveAndTheEditUnlessTheEditIsUnc) {
    EXPECT_EQ(FullInstallDirectory("D:", "\\Apps\\ORV"), "D:\\Apps\\ORV");
    // An edit that begins with two backslashes is a UNC path and replaces the drive.
    EXPECT_EQ(FullInstallDirectory("D:", "\\\\server\\share\\ORV"), "\\\\server\\share\\ORV");
    EXPECT_EQ(FullInstallDirectory("", ""), "");
}

TEST(InstallDirectory, ShowingSplitsOffTheDriveOrKeepsAUncPathWhole) {
    // The trailing backslash is dropped from both kinds of path.
    const TShownDirectory local = SplitShownDirectory("C:\\Program Files\\ORV\\");
    EXPECT_EQ(local.Drive, "C:");
    EXPECT_EQ(local.Path, "\\Program Files\\ORV");
    EXPECT_FALSE(local.Unc);
    const TShownDirectory unc = SplitShownDirectory("\\\\server\\share\\Программы\\");
    EXPECT_EQ(unc.Drive, "");
    EXPECT_EQ(unc.Path, "\\\\server\\share\\Программы");
    EXPECT_TRUE(unc.Unc);
    // The edit holds at most 260 characters, Cyrillic ones counted as one.
    const std::string longName = "C:\\" + std::string(300, 'x');
    // The path is a backslash plus 259 'x', which is 260 bytes and 260 characters.
    EXPECT_EQ(SplitShownDirectory(longName).Path.size(), 260u);
    std::string cyrillic = "C:\\";
    for (int i = 0; i < 300; ++i)
        cyrillic += "ж";
    // Each ж takes two UTF-8 bytes, so the 260 characters are the backslash plus 259 letters, 519
    // bytes in all.
    EXPECT_EQ(SplitShownDirectory(cyrillic).Path, "\\" + cyrillic.substr(3, 259 * 2));
}

TEST(InstallDirectory, CompletingAppendsOnlyTheComponentsTheBaseLacks) {
    struct TCase {
        const char* Base;
        const char* Sub;
        const char* Expected;
    };
    // Components match without regard to case, Cyrillic included. "D:\ORV" already ends in ORV, so
    // only Prog is added. A bare drive gains a backslash, and an empty or lone-backslash
    // sub-directory leaves the base unchanged.
    for (const TCase& c : std::initializer_list<TCase>{
             {"D:\\Apps", "\\ORV\\Prog", "D:\\Apps\\ORV\\Prog"},
             {"D:\\ORV", "\\ORV\\Prog", "D:\\ORV\\Prog"},
             {"D:\\ORV\\Prog", "\\ORV\\Prog", "D:\\ORV\\Prog"},
             {"d:\\orv", "ORV\\Prog", "d:\\orv\\Prog"},
             {"C:", "Program Files\\ORV\\ORVAUTO", "C:\\Program Files\\ORV\\ORVAUTO"},
             {"C:\\", "ORV", "C:\\ORV"},
             {"D:\\Apps", "", "D:\\Apps"},
             {"D:\\Apps", "\\", "D:\\Apps"},
             {"D:\\Программы", "\\ОРВ\\Авто", "D:\\Программы\\ОРВ\\Авто"},
             {"D:\\ОРВ", "\\орв\\Авто", "D:\\ОРВ\\Авто"},
         })
        EXPECT_EQ(CompleteBaseDirectory(c.Base, c.Sub), c.Expected) << c.Base << " " << c.Sub;
}

TEST(InstallDirectory, StrippingTakesOffTheTrailingComponentsOfTheSubDirectory) {
    struct TCase {
        const char* Dir;
        const char* Sub;
        const char* Expected;
    };
    // Matching walks back from the end of both paths and stops at the first component that
    // differs. In "D:\Apps\Other\Prog", Prog comes off but Other does not match ORV, so
    // "D:\Apps\Other" remains. A path with no drive, such as "Prog", is kept as it is.
    for (const TCase& c : std::initializer_list<TCase>{
             {"D:\\Apps\\ORV\\Prog\\", "\\ORV\\Prog", "D:\\Apps"},
             {"D:\\Apps\\orv\\PROG", "\\ORV\\Prog", "D:\\Apps"},
             // The directory's component need only begin with the sub-directory's.
             {"D:\\Apps\\ORV\\Prog2", "\\ORV\\Prog", "D:\\Apps"},
             {"D:\\Apps\\Other\\Prog", "\\ORV\\Prog", "D:\\Apps\\Other"},
             {"D:\\Apps\\Other", "\\ORV\\Prog", "D:\\Apps\\Other"},
             {"C:\\Program Files\\ORV\\ORVAUTO", "\\Program Files\\ORV\\ORVAUTO", "C:"},
             {"D:\\Apps", "", "D:\\Apps"},
             {"D:\\Apps\\", "\\", "D:\\Apps"},
             {"Prog", "\\ORV\\Prog", "Prog"},
         })
        EXPECT_EQ(StripSubDirectory(c.Dir, c.Sub), c.Expected) << c.Dir << " " << c.Sub;
}

TEST(InstallDirectory, TheProposalTakesORVDriveExWithDefaultDirElseORVDriveWithDefaultInstallDir) {
    // A non-empty first argument is completed with the default directory. When it is empty, the
    // drive (or C: when that too is empty) is joined with the default install directory.
    EXPECT_EQ(
        ProposedInstallDirectory("D:\\Apps", "E:", "\\ORV\\Prog", "\\Program Files\\ORV\\Prog"),
        "D:\\Apps\\ORV\\Prog");
    EXPECT_EQ(
        ProposedInstallDirectory("D:\\ORV", "E:", "\\ORV\\Prog", "\\Program Files\\ORV\\Prog"),
        "D:\\ORV\\Prog");
    EXPECT_EQ(ProposedInstallDirectory("", "E:", "\\ORV\\Prog", "\\Program Files\\ORV\\Prog"),
              "E:\\Program Files\\ORV\\Prog");
    EXPECT_EQ(ProposedInstallDirectory("", "", "\\ORV\\Prog", "\\Program Files\\ORV\\Prog"),
              "C:\\Program Files\\ORV\\Prog");
}

TEST(InstallDirectory, BrowsingStartsAtTheNearestExistingFolderBelowTheDrive) {
    test::TTestRoot root;
    EmulatedRoot();
    std::filesystem::create_directories(root.DriveC() / "Apps");
    // C:\Apps exists, so the walk up from the missing ORV\Prog stops there.
    EXPECT_EQ(BrowseStartDirectory("C:\\Apps\\ORV\\Prog"), "C:\\Apps");
    EXPECT_EQ(BrowseStartDirectory("C:\\Apps"), "C:\\Apps");
    // Never above the first component below the drive.
    EXPECT_EQ(BrowseStartDirectory("C:\\Missing\\Deeper\\Still"), "C:\\Missing");
    // On a drive that does not exist the path comes back as given, and a bare drive stays a bare
    // drive.
    EXPECT_EQ(BrowseStartDirectory("Q:\\Missing"), "Q:\\Missing");
    EXPECT_EQ(BrowseStartDirectory("C:"), "C:");
}

} // namespace
} // namespace orv
