#include "installer/engine/renew/RenewCmdFile.h"

#include "foundation/core/Errors.h"
#include "installer/engine/patch/PatchMaker.h"
#include "installer/engine/renew/ZipFile.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/installer/engine/ZipBytes.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::TZipMember;

class RenewCmdFileTest : public ::testing::Test {
protected:
    void SetUp() override { EmulatedRoot(); }

    std::string Archive(const std::string& bytes) {
        Root.Write("drive_c/upd/u.rnw", bytes);
        return "C:\\upd\\u.rnw";
    }
    // Returns the message of an EOrvError thrown by action, or an empty string if it throws
    // nothing; other exceptions pass through.
    static std::string Failure(const std::function<void()>& action) {
        try {
            action();
        } catch (const EOrvError& e) {
            return e.what();
        }
        return "";
    }

    test::TTestRoot Root;
};

// renew.cmd in the archive is empty; the commands come from the text given to Load. Lines that do
// not fit are dropped without error: an unknown verb, a verb without enough names, a file not in
// the new list, and a Renew of a file not installed. Verbs and paths match regardless of letter
// case, and a leading tab or a final line without CRLF still count, which leaves four items.
TEST_F(RenewCmdFileTest, ReadsCommandsAgainstTheNewAndInstalledLists) {
    TZipFile zip(Archive(test::ZipBytes({{"renew.cmd", ""}})), "C:\\temp\\RN");
    TProgramLstFile renewList;
    renewList.LoadFromBytes("app.exe St=k\r\n"
                            "lib.dll Dir=bin\r\n"
                            "\"my file.txt\" Dir=\"Program Data\"\r\n"
                            "help.chm\r\n"
                            "new.dat\r\n"
                            "kept.dll St=C\r\n");
    TProgramLstFile programList;
    programList.LoadFromBytes("app.exe\r\nlib.dll Dir=bin\r\nhelp.chm\r\nkept.dll St=C\r\n");
    TRenewCmdFile commands(zip, "C:\\Program Files\\Orv", renewList, programList);
    commands.Load("; a comment line\r\n"
                  "VERSION 1.0.0.1 1.0.0.2\r\n"
                  "Copy app.exe\r\n"
                  "renew lib.rdf BIN\\LIB.DLL\r\n"
                  "Change \"Program Data\\my file.txt\"\r\n"
                  "Renew new.rdf new.dat\r\n" // not installed: passed over
                  "Copy missing.exe\r\n"      // not in the new list
                  "Delete help.chm\r\n"       // no such command
                  "Renew only-one-token\r\n"
                  "Copy\r\n"
                  "\tRenew kept.rdf kept.dll");
    EXPECT_TRUE(commands.HasVersion);
    EXPECT_EQ(commands.FromVersion, "1.0.0.1");
    EXPECT_EQ(commands.ToVersion, "1.0.0.2");
    // VERSION also sets the new list's version to its second number.
    EXPECT_EQ(renewList.Version, "1.0.0.2");
    ASSERT_EQ(commands.Items.size(), 4u);

    const auto& copy = *commands.Items[0];
    EXPECT_NE(dynamic_cast<const TCopyRenewCmdItem*>(&copy), nullptr);
    EXPECT_EQ(copy.MemberName, "app.exe");
    // A Copy has no old path and no installed entry, even though app.exe is in the installed list.
    EXPECT_EQ(copy.OldPath, "");
    EXPECT_EQ(copy.TargetPath, "C:\\temp\\RN\\app.exe");
    EXPECT_EQ(&copy.Item, renewList.FindByRelPath("app.exe"));
    EXPECT_EQ(copy.Item.OldItem, nullptr);

    const auto& patch = *commands.Items[1];
    EXPECT_NE(dynamic_cast<const TPatchRenewCmdItem*>(&patch), nullptr);
    EXPECT_EQ(patch.MemberName, "lib.rdf");
    // The old path joins the installation folder with the list's own spelling, bin\lib.dll, not
    // the command's BIN\LIB.DLL.
    EXPECT_EQ(patch.OldPath, "C:\\Program Files\\Orv\\bin\\lib.dll");
    EXPECT_EQ(patch.TargetPath, "C:\\temp\\RN\\bin\\lib.dll");
    EXPECT_EQ(patch.Item.OldItem, programList.FindByRelPath("bin\\lib.dll"));

    const auto& change = *commands.Items[2];
    EXPECT_NE(dynamic_cast<const TChangeCmdItem*>(&change), nullptr);
    // The relative path joins the entry's Dir with its name.
    EXPECT_EQ(change.Item.RelPath(), "Program Data\\my file.txt");
    EXPECT_EQ(change.Item.OldItem, nullptr);

    // A file kept in the distribution copy is patched from that copy.
    EXPECT_EQ(commands.Items[3]->OldPath, "C:\\Program Files\\Orv\\DISTR\\kept.dll");
    // The Renew of new.dat was dropped, so its entry stays unlinked.
    EXPECT_EQ(renewList.FindByRelPath("new.dat")->OldItem, nullptr);
}

// One patch from oldLib to newLib serves both Renew commands. Execute returns true when it writes
// its file and false when there is nothing to write. up.dll is installed as newLib already, so its
// patch leaves no target. A Change succeeds although ini.txt is not in the archive, and it sets
// Patched on its entry.
TEST_F(RenewCmdFileTest, CommandsWriteTheirFilesBelowTheTemporaryDirectory) {
    const std::string oldLib(5000, 'o');
    std::string newLib = oldLib;
    newLib[100] = 'n';
    const std::string patchBytes = MakePatch(oldLib, newLib, {});
    Root.Write("drive_c/Orv/lib.dll", oldLib);
    TZipFile zip(
        Archive(test::ChecksummedZip(
            {{"app.exe", "new app", true}, {"lib.rdf", patchBytes}, {"up.rdf", patchBytes}})),
        "C:\\temp\\RN");
    TProgramLstFile renewList;
    renewList.LoadFromBytes("app.exe\r\nlib.dll\r\nup.dll\r\nini.txt\r\n");
    TProgramLstFile programList;
    programList.LoadFromBytes("lib.dll\r\nup.dll\r\nini.txt\r\n");
    Root.Write("drive_c/Orv/up.dll", newLib); // the user already has the new one
    TRenewCmdFile commands(zip, "C:\\Orv", renewList, programList);
    commands.Load("Copy app.exe\nRenew lib.rdf lib.dll\nRenew up.rdf up.dll\nChange ini.txt\n");
    ASSERT_EQ(commands.Items.size(), 4u);
    EXPECT_TRUE(commands.Items[0]->Execute(zip));
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "temp/RN/app.exe"), "new app");
    EXPECT_TRUE(commands.Items[1]->Execute(zip));
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "temp/RN/lib.dll"), newLib);
    EXPECT_FALSE(commands.Items[2]->Execute(zip));
    EXPECT_FALSE(std::filesystem::exists(Root.DriveC() / "temp/RN/up.dll"));
    EXPECT_FALSE(commands.Items[3]->Item.Patched);
    EXPECT_TRUE(commands.Items[3]->Execute(zip));
    EXPECT_TRUE(commands.Items[3]->Item.Patched);
}

// Each failure names its member: a CRC mismatch on app.exe, a Copy whose member gone.exe is
// absent, and a Renew whose patch nothing.rdf is absent. The failed Copy leaves no file behind,
// and ReadMember applies the same CRC check.
TEST_F(RenewCmdFileTest, MissingMembersAndWrongCrcsHaveTheirMessages) {
    std::string bytes = test::ZipBytes({{"app.exe", "new app"}, {"lib.rdf", "patch"}});
    bytes[bytes.find("new app")] = 'N'; // the stored data no longer gives its CRC-32
    TZipFile zip(Archive(bytes), "C:\\temp\\RN");
    TProgramLstFile renewList;
    renewList.LoadFromBytes("app.exe\r\nlib.dll\r\ngone.exe\r\n");
    TProgramLstFile programList;
    programList.LoadFromBytes("lib.dll\r\n");
    TRenewCmdFile commands(zip, "C:\\Orv", renewList, programList);
    commands.Load("Copy app.exe\r\nCopy gone.exe\r\nRenew nothing.rdf lib.dll\r\n");
    ASSERT_EQ(commands.Items.size(), 3u);
    EXPECT_EQ(Failure([&] { commands.Items[0]->Execute(zip); }),
              "Ошибка проверки CRC-32 файла app.exe");
    EXPECT_EQ(Failure([&] { commands.Items[1]->Execute(zip); }),
              "Файл gone.exe не найден в файле обновления");
    EXPECT_EQ(Failure([&] { commands.Items[2]->Execute(zip); }),
              "Файл nothing.rdf не найден в файле обновления");
    EXPECT_FALSE(std::filesystem::exists(Root.DriveC() / "temp/RN/app.exe"));
    EXPECT_EQ(Failure([&] { zip.ReadMember("app.exe", 100); }),
              "Ошибка проверки CRC-32 файла app.exe");
}

TEST_F(RenewCmdFileTest, MembersNeverLeaveTheTemporaryDirectory) {
    TZipFile zip(Archive(test::ZipBytes({{"../evil.exe", "x"}, {"..\\..\\w.exe", "y"}})),
                 "C:\\temp\\RN");
    EXPECT_NE(Failure([&] { zip.ExtractMember("../evil.exe"); }), "");
    EXPECT_NE(Failure([&] { zip.ExtractMember("..\\..\\w.exe"); }), "");
    // Names of the list that climb out become "##" folders below TempDir.
    TProgramLstFile renewList;
    renewList.LoadFromBytes("evil.exe Dir=..\r\n");
    TProgramLstFile programList;
    TRenewCmdFile commands(zip, "C:\\Orv", renewList, programList);
    commands.Load("Copy ..\\evil.exe\r\n");
    ASSERT_EQ(commands.Items.size(), 1u);
    EXPECT_EQ(commands.Items[0]->TargetPath, "C:\\temp\\RN\\##\\evil.exe");
    EXPECT_NO_THROW(commands.Items[0]->Execute(zip));
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "temp/RN/##/evil.exe"), "x");
    EXPECT_FALSE(std::filesystem::exists(Root.DriveC() / "evil.exe"));
    EXPECT_FALSE(std::filesystem::exists(Root.DriveC() / "temp/evil.exe"));
}

} // namespace
} // namespace orv
