/*
 * Tests TBackupZip, which collects copies of files into a backup archive relative to an
 * installation folder, and RestoreTarget, which maps a stored member name back to a path or
 * refuses it. Files under the installation folder are stored by relative name and others by full
 * path with forward slashes; a copy is taken when Add is called, and a later Add of the same file
 * keeps the first copy. Save(true) finishes a run; without it the archive is still written when
 * the object goes away, but a .pending mark stays beside it.
 */
#include "installer/engine/backup/BackupZip.h"

#include "installer/engine/archives/ZipArchive.h"
#include "installer/engine/backup/RestoreTarget.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

class BackupZipTest : public ::testing::Test {
protected:
    void SetUp() override { EmulatedRoot(); }
    test::TTestRoot Root;
};

TEST_F(BackupZipTest, StoresTheBytesAFileHadWhenItWasAdded) {
    Root.Write("drive_c/Prog/Prog.exe", "version 1");
    Root.Write("drive_c/Prog/Doc/Help.txt", "help 1");
    Root.Write("drive_c/Common/lib.dll", "lib 1");
    {
        TBackupZip backup("C:\\Prog\\$BACKUP$\\oa601602.bak", "C:\\Prog\\");
        backup.Add("C:\\Prog\\Prog.exe");
        // The folder is matched regardless of case, and the base may be given with or without a
        // trailing backslash.
        backup.Add("c:\\prog\\Doc\\Help.txt");
        backup.Add("C:\\Common\\lib.dll");
        Root.Write("drive_c/Prog/Prog.exe", "version 2");
        backup.Add("C:\\Prog\\Prog.exe"); // the first bytes stay
        Root.Write("drive_c/Prog/Doc/Help.txt", "help 2");
        Root.Write("drive_c/Common/lib.dll", "lib 2");
    } // saved at the end, also without Save, but not as a finished run
    EXPECT_TRUE(fs::exists(Root.DriveC() / "Prog/$BACKUP$/oa601602.bak.pending"));

    TZipArchive archive("C:\\Prog\\$BACKUP$\\oa601602.bak");
    EXPECT_EQ(archive.MemberNames(),
              (std::vector<std::string>{"Prog.exe", "Doc/Help.txt", "C:/Common/lib.dll"}));
    const std::pair<const char*, const char*> members[] = {
        {"Prog.exe", "version 1"}, {"Doc\\Help.txt", "help 1"}, {"C:/Common/lib.dll", "lib 1"}};
    for (const auto& [member, bytes] : members) {
        // Members are looked up by stored name, and the backslash form of a relative name is
        // accepted too.
        archive.ExtractAs(member, "C:\\x\\member");
        EXPECT_EQ(test::ReadFile(Root.DriveC() / "x/member"), bytes) << member;
    }
}

TEST_F(BackupZipTest, TheArchiveOfAFinishedRunIsReplaced) {
    Root.Write("drive_c/Prog/a.txt", "a");
    Root.Write("drive_c/Prog/$BACKUP$/oa601602.bak", "old archive");
    TBackupZip backup("C:\\Prog\\$BACKUP$\\oa601602.bak", "C:\\Prog");
    backup.Add("C:\\Prog\\a.txt");
    backup.Save(true);
    EXPECT_EQ(TZipArchive("C:\\Prog\\$BACKUP$\\oa601602.bak").MemberNames(),
              std::vector<std::string>{"a.txt"});
    EXPECT_FALSE(fs::exists(Root.DriveC() / "Prog/$BACKUP$/oa601602.bak.pending"));
}

TEST(RestoreTargetTest, StoredNamesLandInsideTheInstallationOrTheirOwnFolder) {
    const struct {
        const char* Stored;
        std::optional<std::string> Target;
    } cases[] = {
        {"Prog.exe", "C:\\Prog\\Prog.exe"},
        {"Doc/Help.txt", "C:\\Prog\\Doc\\Help.txt"},
        {"C:/Common/lib.dll", "C:\\Common\\lib.dll"},
        {"D:\\Data\\x.dat", "D:\\Data\\x.dat"},
        {"//srv/share/x.dat", "\\\\srv\\share\\x.dat"},
        {"../evil.exe", std::nullopt},
        {"Doc/../../evil.exe", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"C:/Common/../../evil.exe", std::nullopt},
        {"C:evil.exe", std::nullopt},
        {"Doc//Help.txt", std::nullopt},
        {"a.txt:stream", std::nullopt},
        {"//srv/share/../x", std::nullopt},
        {"//srv", std::nullopt},
        {"C:/", std::nullopt},
        {"Doc/", std::nullopt},
        {"", std::nullopt},
    };
    // Relative names resolve under the installation folder, while drive and UNC paths stay where
    // they were, with backslashes; climbing out with .., a rooted Unix path, a drive-relative
    // name, an empty component, a stream colon, a bare server, a drive root, a folder or an empty
    // name each give no target.
    for (const auto& c : cases)
        EXPECT_EQ(RestoreTarget(c.Stored, "C:\\Prog"), c.Target) << c.Stored;
}

} // namespace
} // namespace orv
