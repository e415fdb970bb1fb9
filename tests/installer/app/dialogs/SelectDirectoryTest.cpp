/*
 * Tests the folder-selection dialog's helpers: the desktop, computer and network shell tree of an
 * emulated machine, and the steps that open that tree down to a typed path. It also covers file
 * listing by mask, the rules on drive roots and display text, and how the window bounds are saved
 * to, read from and placed using an INI file. The ShellTreeTest fixture describes drives and
 * shares in drives.ini and creates the folders they map to.
 */
#include "installer/app/dialogs/SelectDirectory.h"

#include "foundation/settings/IniFile.h"
#include "installer/app/dialogs/FormBounds.h"
#include "installer/app/dialogs/ShellTree.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// A machine with C:, a network drive N: and two servers' shares.
class ShellTreeTest : public ::testing::Test {
protected:
    ShellTreeTest() {
        // C: maps to drive_c under the test root, and N: is a network drive bound to \\srv\Distr.
        // Each [Shares] entry maps a share to a folder under the root, so both N: and \\srv\Distr
        // show the distr folder's Setup.
        Root.Write("drives.ini", "[Drive C]\nType=fixed\nPath=drive_c\n"
                                 "[Drive N]\nType=network\nUnc=\\\\srv\\Distr\n"
                                 "[Shares]\n\\\\srv\\Distr=distr\n\\\\srv\\Apps=apps\n"
                                 "\\\\office\\Pub=pub\n");
        for (const char* dir :
             {"drive_c/ORV/Prog", "drive_c/ORV/Data", "drive_c/Apps", "distr/Setup", "apps", "pub"})
            std::filesystem::create_directories(Root.Dir() / dir);
        Root.Write("drive_c/ORV/orvauto.exe", "MZ");
        Root.Write("drive_c/ORV/readme.txt", "text");
    }
    static std::vector<std::string> Names(const std::vector<TShellFolder>& folders) {
        std::vector<std::string> names;
        for (const TShellFolder& folder : folders)
            names.push_back(folder.Name);
        return names;
    }

    test::TTestRoot Root;
};

TEST_F(ShellTreeTest, TheComputerHoldsTheDrivesAndTheNetworkItsServersAndShares) {
    const TShellFolder computer = ShellRootFolder(TShellRoot::Computer);
    // The computer node is not a file-system folder. A network drive's name carries its share path
    // in brackets.
    EXPECT_FALSE(computer.FileSystem);
    const std::vector<TShellFolder> drives = ShellChildFolders(computer);
    EXPECT_EQ(Names(drives), (std::vector<std::string>{"C:\\", "N:\\ (\\\\srv\\Distr)"}));
    EXPECT_EQ(Names(ShellChildFolders(drives[0])), (std::vector<std::string>{"Apps", "ORV"}));
    EXPECT_EQ(Names(ShellChildFolders(drives[1])), std::vector<std::string>{"Setup"});

    const std::vector<TShellFolder> servers =
        ShellChildFolders(ShellRootFolder(TShellRoot::Network));
    // srv comes first in drives.ini, yet the servers come back as office then srv, and the shares
    // as Apps then Distr.
    EXPECT_EQ(Names(servers), (std::vector<std::string>{"office", "srv"}));
    const std::vector<TShellFolder> shares = ShellChildFolders(servers[1]);
    EXPECT_EQ(Names(shares), (std::vector<std::string>{"Apps", "Distr"}));
    EXPECT_EQ(shares[1].Path, "\\\\srv\\Distr");
    EXPECT_EQ(Names(ShellChildFolders(shares[1])), std::vector<std::string>{"Setup"});

    const std::vector<std::string> desktop =
        Names(ShellChildFolders(ShellRootFolder(TShellRoot::Desktop)));
    // The desktop ends with the computer node and then the network node, under their display
    // names.
    EXPECT_EQ(desktop.back(), "Сетевое окружение");
    EXPECT_EQ(desktop[desktop.size() - 2], "Мой компьютер");
}

TEST_F(ShellTreeTest, StepsLeadFromTheRootToTheNearestExistingFolder) {
    // Each step is a path the tree opens in turn, starting from the root's :: identifier.
    // New\Deeper does not exist, so the steps stop at the deepest existing folder, C:\ORV\Prog.
    EXPECT_EQ(ShellFolderSteps(TShellRoot::Computer, "C:\\ORV\\Prog\\New\\Deeper"),
              (std::vector<std::string>{"::Computer", "C:\\", "C:\\ORV", "C:\\ORV\\Prog"}));
    // Lower-case input comes back in the folder's real case, and from the desktop root the steps
    // pass through the computer node.
    EXPECT_EQ(ShellFolderSteps(TShellRoot::Desktop, "c:\\orv"),
              (std::vector<std::string>{"::Desktop", "::Computer", "C:\\", "C:\\ORV"}));
    EXPECT_EQ(ShellFolderSteps(TShellRoot::Network, "\\\\srv\\Distr\\Setup"),
              (std::vector<std::string>{"::Network", "\\\\srv", "\\\\srv\\Distr",
                                        "\\\\srv\\Distr\\Setup"}));
    // What the tree does not hold leaves the root selected.
    EXPECT_EQ(ShellFolderSteps(TShellRoot::Network, "C:\\ORV"),
              std::vector<std::string>{"::Network"});
    EXPECT_EQ(ShellFolderSteps(TShellRoot::Computer, "Q:\\Nothing"),
              std::vector<std::string>{"::Computer"});
    // A trailing backslash is ignored, and a path on a drive that does not exist gives an empty
    // string.
    EXPECT_EQ(NearestExistingFolder("C:\\ORV\\Prog\\New\\"), "C:\\ORV\\Prog");
    EXPECT_EQ(NearestExistingFolder("Q:\\Nothing"), "");
}

TEST_F(ShellTreeTest, FilesAreListedByTheMask) {
    // *.* lists both files in C:\ORV, *.exe only the program, and a trailing backslash on the
    // folder makes no difference.
    EXPECT_EQ(FolderFiles("C:\\ORV", "*.*"),
              (std::vector<std::string>{"orvauto.exe", "readme.txt"}));
    EXPECT_EQ(FolderFiles("C:\\ORV\\", "*.exe"), std::vector<std::string>{"orvauto.exe"});
    EXPECT_TRUE(FolderFiles("C:\\Missing", "*.*").empty());
}

TEST(SelectDirectoryRules, ADriveRootIsRefusedUnlessRootsAreAllowed) {
    // Surrounding spaces, a forward slash and a bare drive letter with its colon all count as a
    // drive root. UNC shares, with or without a trailing backslash, do not.
    for (const char* root : {"C:\\", "C:", "d:\\ ", " Z:/"}) {
        EXPECT_TRUE(IsDriveRoot(root)) << root;
        EXPECT_EQ(RefuseDirectory(root, false), "Корневой каталог диска не может быть выбран.");
        EXPECT_EQ(RefuseDirectory(root, true), std::nullopt);
    }
    for (const char* folder : {"C:\\ORV", "C:\\ORV\\", "\\\\srv\\Distr", "\\\\srv\\Distr\\", ""})
        EXPECT_FALSE(IsDriveRoot(folder)) << folder;
    // Display text adds the backslash to a bare drive and drops a trailing one from other folders.
    EXPECT_EQ(DirectoryText("C:"), "C:\\");
    EXPECT_EQ(DirectoryText("C:\\ORV\\"), "C:\\ORV");
    EXPECT_EQ(FileListHint(false), "Показать \"Список файлов\"");
    EXPECT_EQ(FileListHint(true), "Скрыть \"Список файлов\"");
    EXPECT_TRUE(FileListStartsShown("*.*"));
    EXPECT_FALSE(FileListStartsShown("*.rnw"));
}

class FormBoundsTest : public ::testing::Test {
protected:
    test::TTestRoot Root;
    // Root is declared before Ini, so it is constructed first and destroyed last.
    TIniFile Ini{"C:\\orvsetup.ini"};
};

TEST_F(FormBoundsTest, BoundsComeBackOnlyAtTheSameDotsPerInch) {
    // The rect is left, top, right, bottom, so {10, 20, 610, 420} reads back as width 600 and
    // height 400.
    WriteFormBounds(Ini, "TSelectDirectoryDialog", {{10, 20, 610, 420}}, 96);
    WriteSplitterState(Ini, "TSelectDirectoryDialog", "spltFileList", {false, 180});

    const auto bounds = ReadFormBounds(Ini, "TSelectDirectoryDialog", 96);
    ASSERT_TRUE(bounds);
    EXPECT_FALSE(bounds->Maximised);
    EXPECT_EQ(bounds->Rect.Left, 10);
    EXPECT_EQ(bounds->Rect.Top, 20);
    EXPECT_EQ(bounds->Rect.Width(), 600);
    EXPECT_EQ(bounds->Rect.Height(), 400);
    const auto splitter = ReadSplitterState(Ini, "TSelectDirectoryDialog", "spltFileList", 96);
    ASSERT_TRUE(splitter);
    EXPECT_FALSE(splitter->Open);
    EXPECT_EQ(splitter->Position, 180);

    // Bounds saved at 96 DPI are refused at 144, and a section never written gives nothing.
    EXPECT_FALSE(ReadFormBounds(Ini, "TSelectDirectoryDialog", 144));
    EXPECT_FALSE(ReadSplitterState(Ini, "TSelectDirectoryDialog", "spltFileList", 144));
    EXPECT_FALSE(ReadFormBounds(Ini, "TOtherDialog", 96));
}

TEST_F(FormBoundsTest, AMaximisedWindowKeepsItsMonitorAndBadSizesAreIgnored) {
    TFormBounds maximised;
    maximised.Maximised = true;
    maximised.Monitor = 1;
    WriteFormBounds(Ini, "A", maximised, 96);
    // A maximised window stores a width of -1 instead of a size.
    EXPECT_EQ(Ini.ReadInteger("A", "Width", 0), -1);
    const auto bounds = ReadFormBounds(Ini, "A", 96);
    ASSERT_TRUE(bounds);
    EXPECT_TRUE(bounds->Maximised);
    EXPECT_EQ(bounds->Monitor, 1);

    // A width of zero, below zero or the largest int makes ReadFormBounds give nothing, and so
    // does a left edge at the smallest int.
    for (const char* width : {"0", "-5", "2147483647"}) {
        Ini.WriteString("B", "PixelsPerInch", "96");
        Ini.WriteString("B", "Width", width);
        Ini.WriteString("B", "Height", "300");
        EXPECT_FALSE(ReadFormBounds(Ini, "B", 96)) << width;
    }
    Ini.WriteString("B", "Width", "300");
    Ini.WriteString("B", "Left", "-2147483648");
    EXPECT_FALSE(ReadFormBounds(Ini, "B", 96));
}

TEST(FormBoundsPlacement, ALargeWindowShrinksAndOneOffTheMonitorIsCentredOnItsOwner) {
    const TRect monitor{0, 0, 1920, 1040};
    const TRect owner{400, 200, 1000, 700};
    const TRect inside{100, 100, 700, 500};
    EXPECT_EQ(PlaceFormBounds(inside, monitor, owner).Left, 100);
    EXPECT_EQ(PlaceFormBounds(inside, monitor, owner).Bottom, 500);

    // The 3000x2000 rect is cut to the 1920x1040 monitor and kept at its left edge.
    const TRect huge = PlaceFormBounds({0, 0, 3000, 2000}, monitor, owner);
    EXPECT_EQ(huge.Width(), 1920);
    EXPECT_EQ(huge.Height(), 1040);
    EXPECT_EQ(huge.Left, 0);

    // A rect wholly off the monitor keeps its 600x400 size and is centred on the 600x500 owner.
    // Left is 400 + (600 - 600) / 2 = 400, and top is 200 + (500 - 400) / 2 = 250.
    const TRect away = PlaceFormBounds({2500, 1500, 3100, 1900}, monitor, owner);
    EXPECT_EQ(away.Width(), 600);
    EXPECT_EQ(away.Left, 400);
    EXPECT_EQ(away.Top, 250);
}

} // namespace
} // namespace orv
