/*
 * Tests the make, verify and show commands of RunOrvList on program lists, the lists a folder's
 * Setup.ini names through FilesLst. The fixture gives C:\ORV\AUTO a Setup.ini, a three-byte
 * program and an empty library in Bin. The tests check that make rewrites a list from the files on
 * disk while keeping hand-written flags and captions. They check that verify reports each file
 * whose CRC or presence differs, and that items placed outside the allowed folder are refused.
 * They also check that make, run on a distribution built by RunOrvEngine, reproduces the built
 * list item for item.
 */
#include "OrvEngine.h"
#include "OrvList.h"
#include "foundation/core/Crc_32.h"
#include "foundation/run/ProgramRun.h"
#include "installer/engine/lists/ProgramLstFile.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/text/TextReplace.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <sstream>

namespace orv {
namespace {

namespace fs = std::filesystem;

class OrvListListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        Root.Write("drive_c/ORV/AUTO/Setup.ini",
                   "[Products]\r\nProduct1=ORVAUTO\r\n[ORVAUTO]\r\nFilesLst=orvauto.lst\r\n");
        Root.Write("drive_c/ORV/AUTO/orvauto.exe", "abc"); // CRC-32 352441C2
        Root.Write("drive_c/ORV/AUTO/Bin/lib.dll", "");
    }

    int Run(const std::vector<std::string>& args) {
        Out.str("");
        Err.str("");
        return RunOrvList(args, Out, Err);
    }

    test::TTestRoot Root;
    std::ostringstream Out;
    std::ostringstream Err;
};

TEST_F(OrvListListsTest, MakesAListThatTheFolderPassesUntilAFileChanges) {
    // A hand-written list with a flag and a caption to keep, a file since
    // removed and a deleted one.
    Root.Write("drive_c/ORV/AUTO/orvauto.lst", "orvauto.exe St=v Caption=\"\xC0\xE2\xF2\xEE\"\r\n"
                                               "gone.txt St=o\r\n"
                                               "old.dll St=D\r\n");
    ASSERT_EQ(Run({"make", "C:\\ORV\\AUTO"}), 0) << Err.str();
    // There are four items: the three files found on disk plus the deleted-file entry old.dll.
    // gone.txt, neither on disk nor flagged D, is dropped.
    EXPECT_EQ(Out.str(), "C:\\ORV\\AUTO\\orvauto.lst: 4 items, 66 bytes\n");
    const std::string list = test::ReadFile(Root.DriveC() / "ORV/AUTO/orvauto.lst");
    // The list starts with a header ended by a blank line, and only the items after it are
    // compared.
    const std::string body = list.substr(list.find("\r\n\r\n") + 4);
    // Names are padded to a column and lengths right-aligned in eight places. The kept St and
    // Caption surround the new CRC and Len, and the file found in Bin gains Dir=Bin.
    EXPECT_EQ(body,
              "orvauto.exe  St=v    CRC=352441C2 Len=       3 Caption=\"\xC0\xE2\xF2\xEE\"\r\n"
              "old.dll      St=D   \r\n"
              "lib.dll      CRC=00000000 Len=       0 Dir=Bin\r\n"
              "Setup.ini    CRC=1770D15D Len=      63\r\n");

    ASSERT_EQ(Run({"verify", "C:\\ORV\\AUTO"}), 0) << Out.str() << Err.str();
    // old.dll is in the list but not checked, so three files are counted.
    EXPECT_EQ(Out.str(), "3 files checked, 0 differ\n");

    // One changed byte and one removed file give two differences out of three.
    Root.Write("drive_c/ORV/AUTO/orvauto.exe", "abd");
    fs::remove(Root.DriveC() / "ORV/AUTO/Bin/lib.dll");
    EXPECT_EQ(Run({"verify", "C:\\ORV\\AUTO"}), 1);
    // The missing-file message separates its words with no-break spaces (U+00A0).
    EXPECT_EQ(Out.str(), "Несоответствие CRC-файла: \"C:\\ORV\\AUTO\\orvauto.exe\"\n"
                         "Файл\u00A0C:\\ORV\\AUTO\\Bin\\lib.dll\u00A0не\u00A0найден\n"
                         "3 files checked, 2 differ\n");
}

TEST_F(OrvListListsTest, ShowsItemsWithTheirFlags) {
    // The leading backslash of Dir is dropped both in the shown path and in the shown value.
    Root.Write("drive_c/l.lst", "; list\r\nprog.exe Dir=\\Bin St=vk\r\n");
    ASSERT_EQ(Run({"show", "C:\\l.lst"}), 0) << Err.str();
    EXPECT_EQ(Out.str(), "Bin\\prog.exe\n"
                         "    Dir = Bin\n"
                         "    St = vk\n"
                         "    [v] replaced only when newer, at the next restart when in use\n"
                         "    [k] must not be in use\n"
                         "1 items, 0 bytes\n");
}

TEST_F(OrvListListsTest, RefusesWrongArgumentsAndEscapingLists) {
    EXPECT_EQ(Run({"show"}), 2);
    EXPECT_EQ(Run({"verify"}), 2);
    EXPECT_EQ(Run({"make", "a", "b", "c"}), 2);
    EXPECT_EQ(Run({"show", "C:\\none.lst"}), 1);
    EXPECT_EQ(Run({"verify", "C:\\ORV"}), 1);
    // C:\ORV has no Setup.ini, so verify fails before checking any file.
    EXPECT_EQ(Err.str(), "orvlist: C:\\ORV\\Setup.ini names no program list that exists\n");

    // A Dir two levels above C:\ORV\AUTO resolves to C:\WINDOWS, outside C:\ORV, and counts as a
    // differing file.
    Root.Write("drive_c/ORV/AUTO/orvauto.lst", "x.exe Dir=..\\..\\WINDOWS\r\n");
    EXPECT_EQ(Run({"verify", "C:\\ORV\\AUTO"}), 1);
    EXPECT_EQ(Out.str(), "Файл \"C:\\WINDOWS\\x.exe\" не может быть установлен вне каталога "
                         "\"C:\\ORV\"\n1 files checked, 1 differ\n");
}

// The builder lays loose files out at their bare names, whatever their Dir;
// a list made again from what it built keeps every item as it was, so that a
// user file ("R") stays one.
TEST_F(OrvListListsTest, MakeOnABuiltDistributionKeepsEveryItem) {
    const TProgramRun run(ESettingsChoice::None, "C:\\setup\\orvsetup.exe");
    struct TFile {
        std::string Name, Dir, Flags, Bytes, Arc;
    };
    // The items cover the program folder, subfolders, a folder beside it reached through "..", a
    // part kept in DISTR and a file packed in an archive.
    const TFile files[] = {
        {"Setup.ini", "", "o",
         "[Products]\r\nProduct1=PROD\r\n[PROD]\r\nProductName1=Prod\r\nVersion=6.01\r\n"
         "FilesLst=prod.lst\r\n",
         ""},
        {"prog.exe", "", "v", "program", ""},
        {"user.ini", "Data", "R", "settings of the user", ""},
        {"lib.dll", "Bin\\Sub", "Ck", "library", ""},
        {"h.hlp", "..\\COMMON", "h", "help", ""},
        {"part.dat", "Data", "I", "kept in DISTR", ""},
        {"packed.txt", "Packed", "o", "in an archive", "pack"},
    };
    std::string list;
    for (const TFile& file : files) {
        const std::string place = file.Dir.empty() ? "" : file.Dir + "\\";
        std::string host = "drive_c/ORV/P/" + place + file.Name;
        ReplaceAll(host, "\\", "/");
        Root.Write(host, file.Bytes);
        // Items flagged I, L, R or C also get a copy under DISTR. Its path is host without the
        // 14-character "drive_c/ORV/P/" prefix.
        if (file.Flags.find_first_of("ILRC") != std::string::npos) // built from DISTR
            Root.Write("drive_c/ORV/P/DISTR/" + host.substr(14), file.Bytes);
        list += file.Name + " St=" + file.Flags + " Len=" + std::to_string(file.Bytes.size()) +
                " CRC=" + Crc32Text(Crc32(file.Bytes)) +
                (file.Dir.empty() ? "" : " Dir=" + file.Dir) +
                (file.Arc.empty() ? "" : " Arc=" + file.Arc) + "\r\n";
    }
    Root.Write("drive_c/ORV/P/prod.lst", list + "gone.dll St=D Dir=Bin\r\n");
    Root.Write("drive_c/ORV/P/InstCfg.ini", "[PROD]\r\n");
    std::ostringstream engineOut, engineErr;
    ASSERT_EQ(RunOrvEngine({"build", "C:\\ORV\\P", "C:\\OUT"}, engineOut, engineErr), 0)
        << engineOut.str() << engineErr.str();
    TProgramLstFile built;
    // The built list is read before make rewrites the same file.
    built.Load("C:\\OUT\\prod.lst", false, false);

    ASSERT_EQ(Run({"make", "C:\\OUT"}), 0) << Err.str();
    TProgramLstFile made;
    made.Load("C:\\OUT\\prod.lst", false, false);
    ASSERT_EQ(made.Count(), built.Count()) << test::ReadFile(Root.DriveC() / "OUT/prod.lst");
    // Items must match in the same order with the same values, not just in count.
    for (std::size_t i = 0; i < built.Count(); ++i)
        EXPECT_EQ(made.Item(i).Values(), built.Item(i).Values()) << built.Item(i).RelPath();
}

} // namespace
} // namespace orv
