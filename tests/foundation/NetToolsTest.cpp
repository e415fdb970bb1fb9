/*
 * Checks drive classification on an emulated machine whose drives.ini describes a fixed drive C, a
 * network drive N with a UNC path, a substituted drive S and one share mapping. Drive letters
 * match in either case, and a bare "n:" is accepted.
 */
#include "foundation/files/NetTools.h"

#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(NetTools, TellNetworkAndSubstitutedDrivesApart) {
    const test::TTestRoot root;
    EmulatedRoot();
    root.Write("share/dir/x", "");
    root.Write("drives.ini", "[Drive C]\nType=fixed\nPath=drive_c\n"
                             "[Drive N]\nType=network\nUnc=\\\\Server\\Share\\\n"
                             "[Drive S]\nType=substituted\nTarget=C:\\windows\n"
                             "[Shares]\n\\\\server\\share=share\n");
    // Only a drive letter configured as network counts as a network drive. A UNC path is a network
    // path but not a network drive, and a substituted drive is neither.
    EXPECT_TRUE(IsNetworkDrive("N:\\dir"));
    EXPECT_TRUE(IsNetworkDrive("n:"));
    EXPECT_FALSE(IsNetworkDrive("C:\\windows"));
    EXPECT_FALSE(IsNetworkDrive("\\\\server\\share\\dir"));
    EXPECT_FALSE(IsNetworkDrive("dir"));
    EXPECT_TRUE(IsNetworkPath("\\\\server\\share\\dir"));
    EXPECT_TRUE(IsNetworkPath("N:\\"));
    EXPECT_FALSE(IsNetworkPath("S:\\"));
    // A UNC path yields its server and share. A network drive yields its configured UNC without
    // the trailing backslash, and any other drive yields an empty string.
    EXPECT_EQ(NetworkPathOfDrive("\\\\server\\share\\dir\\x"), "\\\\server\\share");
    EXPECT_EQ(NetworkPathOfDrive("N:\\dir"), "\\\\Server\\Share");
    EXPECT_EQ(NetworkPathOfDrive("C:\\windows"), "");
    EXPECT_TRUE(IsSubstitutedDrive("S:\\system32"));
    EXPECT_FALSE(IsSubstitutedDrive("N:\\"));
    EXPECT_EQ(SubstitutedDriveTarget("s:\\"), "C:\\windows");
    EXPECT_EQ(SubstitutedDriveTarget("C:\\"), "");
}

} // namespace
} // namespace orv
