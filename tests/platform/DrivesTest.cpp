/*
 * Tests the emulated drive table read from drives.ini. It covers the drive letters and kinds, the
 * Windows version, the mapping from Windows paths to host files through fixed, removable, network
 * and substituted drives, and the making and releasing of mappings, which are written back to the
 * file. The DrivesTest fixture writes one machine with every kind of drive and a share folder. The
 * damage test rewrites the file for each case and expects an EWinError with kErrorInvalidData that
 * names the file and the faulty line.
 */
#include "platform/machine/Drives.h"

#include "platform/machine/EmulatedRoot.h"
#include "platform/machine/PathMapping.h"
#include "platform/system/WinError.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// A machine with one drive of every kind.
class DrivesTest : public ::testing::Test {
protected:
    // A: has no folder, so it is an empty removable drive. N: is a network drive whose share maps
    // to server/share, and S: is substituted onto a folder of N:.
    void SetUp() override {
        EmulatedRoot();
        Root.Write("floppy/disk1.txt", "1");
        Root.Write("server/share/dir/a.txt", "a");
        Root.Write("cd/setup.ini", "");
        // The leading comment line is later checked to survive rewrites of the file.
        Root.Write("drives.ini", "; edited by hand\n"
                                 "[Windows]\n"
                                 "Version=6.2.9200\n"
                                 "[Drive C]\n"
                                 "Type=fixed\n"
                                 "Path=drive_c\n"
                                 "[Drive A]\n"
                                 "Type=removable\n"
                                 "[Drive B]\n"
                                 "Type=removable\n"
                                 "Path=floppy\n"
                                 "[Drive D]\n"
                                 "Type=CDROM\n"
                                 "Path=cd\n"
                                 "[Drive N]\n"
                                 "Type=network\n"
                                 "Unc=\\\\Server\\Share\n"
                                 "[Drive S]\n"
                                 "Type=substituted\n"
                                 "Target=N:\\dir\n"
                                 "[Shares]\n"
                                 "\\\\server\\share=server/share\n");
    }

    test::TTestRoot Root;
};

TEST_F(DrivesTest, ReportsEachDriveAsWindowsDid) {
    EXPECT_EQ(WindowsVersion().Minor, 2u);
    EXPECT_EQ(WindowsVersion().Build, 9200u);
    // Bit n stands for the nth letter from A, so bits 0 to 3, 13 and 18 are A, B, C, D, N and S.
    EXPECT_EQ(LogicalDrives(),
              (1u << 0) | (1u << 1) | (1u << 2) | (1u << 3) | (1u << 13) | (1u << 18));
    EXPECT_EQ(DriveType("a:\\"), TDriveType::Removable);
    EXPECT_EQ(DriveType("D:"), TDriveType::CdRom);
    EXPECT_EQ(DriveType("N:\\"), TDriveType::Remote);
    EXPECT_EQ(DriveType("S:\\"), TDriveType::Remote);
    EXPECT_EQ(DriveType("Q:\\"), TDriveType::NoRootDir);
    // A path below the drive root is not a root, so it also reports no root directory.
    EXPECT_EQ(DriveType("C:\\windows"), TDriveType::NoRootDir);
    // A UNC root matches its share whatever the case of its letters.
    EXPECT_EQ(DriveType("\\\\SERVER\\share\\"), TDriveType::Remote);
    EXPECT_EQ(NetworkConnection('n'), "\\\\Server\\Share");
    // A substituted drive has no network connection of its own, even though its target lies on
    // one.
    EXPECT_EQ(NetworkConnection('S'), "");
    EXPECT_EQ(SubstitutionTarget('S'), "N:\\dir");
    EXPECT_FALSE(SubstitutionTarget('N'));
    // The fixed drive and the share keep access lists; the CD drive does not.
    EXPECT_TRUE(KeepsAccessLists("C:\\windows"));
    EXPECT_FALSE(KeepsAccessLists("D:\\"));
    EXPECT_TRUE(KeepsAccessLists("\\\\server\\share\\dir"));
    EXPECT_GT(DiskFreeSpace("C:\\").Total, 0u);
}

TEST_F(DrivesTest, PathsReachFilesThroughEveryKindOfDrive) {
    // Drive letters and file names match host files whatever their case.
    EXPECT_EQ(HostPath("B:\\DISK1.TXT"), Root.Dir() / "floppy" / "disk1.txt");
    EXPECT_EQ(HostPath("N:\\DIR\\A.txt"), Root.Dir() / "server" / "share" / "dir" / "a.txt");
    // S: resolves through its target N:\dir, so S:\A.txt lands in server/share/dir.
    EXPECT_EQ(HostPath("S:\\A.txt"), Root.Dir() / "server" / "share" / "dir" / "a.txt");
    EXPECT_EQ(HostPath("\\\\SERVER\\SHARE\\dir\\a.txt"),
              Root.Dir() / "server" / "share" / "dir" / "a.txt");
    // A network path stays on its share even when it climbs.
    EXPECT_EQ(HostPath("\\\\server\\share\\..\\..\\x"), Root.Dir() / "server" / "share" / "x");
    // N: and S: both reach this folder; the reverse mapping names it through N:.
    EXPECT_EQ(WindowsPathOfHost(Root.Dir() / "server" / "share" / "dir"), "N:\\dir");
    try {
        // With no folder behind A:, the drive reports not ready.
        HostPath("A:\\x");
        ADD_FAILURE();
    } catch (const EWinError& error) {
        EXPECT_EQ(error.Code, kErrorNotReady);
    }
}

TEST_F(DrivesTest, MappingsAreMadeAndReleasedInTheFile) {
    ConnectNetworkDrive(0, "\\\\server\\share\\");
    // The letter may be lower case; it is stored and looked up as M:.
    ConnectNetworkDrive('m', "\\\\server\\share");
    EXPECT_EQ(NetworkConnection('M'), "\\\\server\\share");
    // The target's trailing backslash is dropped when the target is stored.
    SubstituteDrive('T', "M:\\dir\\");
    EXPECT_EQ(SubstitutionTarget('T'), "M:\\dir");
    SubstituteDrive('U', "S:\\"); // taken through S: to a real drive
    // A target on a substituted drive is replaced by that drive's own target, so U: gets N:\dir
    // and not S:\.
    EXPECT_EQ(SubstitutionTarget('U'), "N:\\dir");
    EXPECT_EQ(HostPath("U:\\a.txt"), Root.Dir() / "server" / "share" / "dir" / "a.txt");

    // Returns the EWinError code the call throws, or 0 when it throws nothing.
    const auto code = [](auto call) {
        try {
            call();
        } catch (const EWinError& error) {
            return error.Code;
        }
        return 0;
    };
    // M: is taken, \\other\share has no entry under Shares, C:\missing does not exist, T: is a
    // substitution and not a connection, and M: is a connection and not a substitution, so each
    // call fails with its own code.
    EXPECT_EQ(code([] { ConnectNetworkDrive('M', "\\\\server\\share"); }), kErrorAlreadyAssigned);
    EXPECT_EQ(code([] { ConnectNetworkDrive('V', "\\\\other\\share"); }), kErrorBadNetPath);
    EXPECT_EQ(code([] { SubstituteDrive('V', "C:\\missing"); }), kErrorPathNotFound);
    EXPECT_EQ(code([] { DisconnectNetworkDrive('T'); }), kErrorNotConnected);
    EXPECT_EQ(code([] { RemoveSubstitution('M'); }), kErrorInvalidDrive);

    DisconnectNetworkDrive('M'); // leaves T: pointing nowhere, as on Windows
    // With its network drive gone, T: has an unknown type and its paths cannot be found.
    EXPECT_EQ(DriveType("T:"), TDriveType::Unknown);
    EXPECT_EQ(code([] { HostPath("T:\\x"); }), kErrorPathNotFound);
    RemoveSubstitution('T');
    RemoveSubstitution('U');
    // Once released, both letters are gone from the table.
    EXPECT_EQ(DriveType("M:"), TDriveType::NoRootDir);
    EXPECT_EQ(DriveType("T:"), TDriveType::NoRootDir);
    const std::string text = test::ReadFile(Root.Dir() / "drives.ini");
    // rfind at position 0 checks that the file still starts with the hand-written comment after
    // all the rewrites.
    EXPECT_EQ(text.rfind("; edited by hand\n", 0), 0u) << text;
}

TEST(DrivesFile, DamageIsReportedWithItsLineAndChangesNothing) {
    const test::TTestRoot root;
    EmulatedRoot();
    const std::string head = "[Drive C]\nType=fixed\nPath=drive_c\n";
    struct {
        std::string Text;
        std::string Expected;
    } const cases[] = {
        {head + "just words\n", "строка 4: строка не понята"},
        {head + "[Drive CD]\n", "строка 4: неизвестный раздел"},
        {head + "[Drive Q]\nType=floppy\n", "строка 4: неизвестный тип диска Q:"},
        {head + "[Drive Q]\nType=fixed\n", "строка 4: у диска Q: не указан каталог"},
        {head + "[Drive Q]\nType=network\nUnc=server\n", "не указано сетевое имя"},
        {head + "[Drive Q]\nType=substituted\nTarget=Q:\\x\n", "подставлен сам в себя"},
        {head + "[Drive Q]\nType=substituted\nTarget=R:\\x\n[Drive R]\nType=substituted\n"
                "Target=C:\\x\n",
         "подставлен на путь другого подставленного диска"},
        {head + "[Drive Q]\nType=substituted\nTarget=/:\\x\n",
         "строка 4: у подставленного диска Q: не указан полный путь (Target)"},
        {head + "[Drive Q]\nType=substituted\nTarget=1:\\x\n",
         "строка 4: у подставленного диска Q: не указан полный путь (Target)"},
        {head + "[Drive c]\nType=fixed\nPath=x\n", "строка 4: диск C: описан второй раз"},
        {head + "[Drive Q]\nType=fixed\nPath=x\nPath=y\n", "строка 7: параметр Path повторяется"},
        {head + "[Drive Q]\nType=fixed\nSize=1\n", "строка 6: неизвестный параметр Size"},
        {head + "[Windows]\nVersion=seven\n", "строка 5: неправильная версия Windows"},
        {head + "[Shares]\nserver=/srv\n", "строка 5: ресурс задаётся строкой"},
        {head + "[Shares]\n\\\\a\\b=/srv\n\\\\A\\B\\=/other\n",
         "строка 6: ресурс \\\\A\\B описан второй раз"},
        {"[Drive D]\nType=cdrom\n", "нет постоянного диска C:"},
        {"Version=6.1\n" + head, "строка 1: значение вне раздела"},
    };
    // For each case: write the text, expect HostPath to fail with kErrorInvalidData naming the
    // file and the problem, then check that a mapping call also fails.
    for (const auto& c : cases) {
        root.Write("drives.ini", c.Text);
        try {
            HostPath("C:\\x");
            ADD_FAILURE() << c.Text;
        } catch (const EWinError& error) {
            EXPECT_EQ(error.Code, kErrorInvalidData);
            EXPECT_NE(std::string(error.what()).find(c.Expected), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find("drives.ini"), std::string::npos);
        }
        EXPECT_THROW(ConnectNetworkDrive('M', "\\\\a\\b"), EWinError);
        // The failed connect must leave the damaged file exactly as it was written.
        EXPECT_EQ(test::ReadFile(root.Dir() / "drives.ini"), c.Text);
    }
}

} // namespace
} // namespace orv
