/*
 * Tests MapStartupDrive, which gives the start directory a drive letter. A Network request
 * connects the letter to a share, and a Substitution request substitutes the letter for a local
 * folder. It returns the start directory, or the path with a trailing backslash when the letter
 * cannot be used. SetUp builds an emulated machine from drives.ini with two shares and the stale
 * letters N: and S:. NetworkConnection, SubstitutionTarget and DriveType read back what the
 * mapping changed.
 */
#include "installer/app/start/StartupDrives.h"

#include "platform/machine/Drives.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// A machine with a share, a folder to substitute, and the letters N: and S:
// still standing for a share and a folder that are gone.
class StartupDrivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        Root.Write("server/distr/setup.ini", "");
        Root.Write("server/other/x.txt", "");
        Root.Write("drive_c/local/setup.ini", "");
        Root.Write("drive_c/elsewhere/x.txt", "");
        // N: points at \\srv\gone, which is not among the shares, and S: is substituted for
        // C:\gone, which does not exist, so both letters are in use but lead nowhere.
        Root.Write("drives.ini", "[Drive C]\nType=fixed\nPath=drive_c\n"
                                 "[Drive N]\nType=network\nUnc=\\\\srv\\gone\n"
                                 "[Drive S]\nType=substituted\nTarget=C:\\gone\n"
                                 "[Shares]\n\\\\srv\\distr=server/distr\n"
                                 "\\\\srv\\other=server/other\n");
    }

    test::TTestRoot Root;
};

TEST_F(StartupDrivesTest, ANetworkPathReachesTheStartDirectoryThroughItsLetter) {
    // The service's session has no M: yet.
    EXPECT_EQ(MapStartupDrive(EStartupDrive::Network, "M:\\", "\\\\srv\\distr"), "M:\\");
    EXPECT_EQ(NetworkConnection('M'), "\\\\srv\\distr");
    // Connected already to the same share (another case): nothing changes.
    EXPECT_EQ(MapStartupDrive(EStartupDrive::Network, "m:\\missing\\", "\\\\SRV\\DISTR"),
              "\\\\SRV\\DISTR\\");
    EXPECT_EQ(NetworkConnection('M'), "\\\\srv\\distr");
}

TEST_F(StartupDrivesTest, ALetterInUseGivesWay) {
    // The stale N: is reconnected to the share.
    EXPECT_EQ(MapStartupDrive(EStartupDrive::Network, "N:\\", "\\\\srv\\distr"), "N:\\");
    EXPECT_EQ(NetworkConnection('N'), "\\\\srv\\distr");
    // The stale substitution on S: is removed and S: becomes a network connection instead.
    EXPECT_EQ(MapStartupDrive(EStartupDrive::Network, "S:\\", "\\\\srv\\distr"), "S:\\");
    EXPECT_FALSE(SubstitutionTarget('S'));
    EXPECT_EQ(NetworkConnection('S'), "\\\\srv\\distr");
}

TEST_F(StartupDrivesTest, ALocalPathIsSubstitutedLikeSubst) {
    EXPECT_EQ(MapStartupDrive(EStartupDrive::Substitution, "T:\\", "C:\\local"), "T:\\");
    EXPECT_EQ(SubstitutionTarget('T'), "C:\\local");
    // The trailing backslash of the path is not kept in the substitution target.
    EXPECT_EQ(MapStartupDrive(EStartupDrive::Substitution, "S:\\", "C:\\local\\"), "S:\\");
    EXPECT_EQ(SubstitutionTarget('S'), "C:\\local");
    // Substituting other letters leaves the network letter N: as it was.
    EXPECT_EQ(NetworkConnection('N'), "\\\\srv\\gone");
}

TEST_F(StartupDrivesTest, AnExistingStartDirectoryIsLeftAlone) {
    // For both kinds an existing start directory comes back unchanged, and neither stale letter is
    // touched.
    for (const auto kind : {EStartupDrive::Network, EStartupDrive::Substitution})
        EXPECT_EQ(MapStartupDrive(kind, "C:\\local\\", "\\\\srv\\distr"), "C:\\local\\");
    EXPECT_EQ(NetworkConnection('N'), "\\\\srv\\gone");
    EXPECT_EQ(SubstitutionTarget('S'), "C:\\gone");
}

TEST_F(StartupDrivesTest, WithoutALetterThePathItselfBecomesTheStartDirectory) {
    // With no start directory, or a UNC one, there is no letter to map, so the path plus a
    // backslash becomes the start directory.
    EXPECT_EQ(MapStartupDrive(EStartupDrive::Network, "", "\\\\srv\\distr"), "\\\\srv\\distr\\");
    EXPECT_EQ(MapStartupDrive(EStartupDrive::Substitution, "", "C:\\local"), "C:\\local\\");
    EXPECT_EQ(MapStartupDrive(EStartupDrive::Network, "\\\\srv\\gone\\", "\\\\srv\\distr"),
              "\\\\srv\\distr\\");
}

TEST_F(StartupDrivesTest, FailuresAreSilentAndTheStartCheckDecides) {
    // An unknown share, a missing folder, a fixed drive that cannot give way.
    EXPECT_EQ(MapStartupDrive(EStartupDrive::Network, "M:\\", "\\\\nowhere\\x"),
              "\\\\nowhere\\x\\");
    EXPECT_EQ(DriveType("M:"), TDriveType::NoRootDir);
    EXPECT_EQ(MapStartupDrive(EStartupDrive::Substitution, "T:\\", "C:\\missing"), "C:\\missing\\");
    EXPECT_EQ(MapStartupDrive(EStartupDrive::Network, "C:\\missing\\", "\\\\srv\\distr"),
              "\\\\srv\\distr\\");
    EXPECT_EQ(DriveType("C:"), TDriveType::Fixed);
    // A damaged drives file: the start directory check will tell.
    Root.Write("drives.ini", "[Drive C]\nType=nonsense\n");
    EXPECT_EQ(MapStartupDrive(EStartupDrive::Network, "M:\\", "\\\\srv\\distr"), "M:\\");
    EXPECT_EQ(MapStartupDrive(EStartupDrive::Network, "", "\\\\srv\\distr"), "\\\\srv\\distr\\");
}

} // namespace
} // namespace orv
