/*
 * Checks the file helpers on an emulated Windows machine whose drives map to host folders;
 * drives.ini in the test root names each drive's type and host path. Each test gets a fresh root
 * through the fixture, which also calls EmulatedRoot before the test body. The tests cover
 * creating folders, trimmed existence checks, tree deletion and the paths it must refuse, help
 * file resolution, unpacking embedded resources and GUID text.
 */
#include "foundation/files/FileTool.h"

#include "foundation/core/Errors.h"
#include "foundation/processes/WinTools.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/files/WinFile.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/resources/RawResources.h"
#include "platform/system/Guid.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

class FileToolTest : public ::testing::Test {
protected:
    // SetUp runs after the fixture's members are built, so Root already exists when EmulatedRoot
    // is called.
    void SetUp() override { EmulatedRoot(); }
    test::TTestRoot Root;
};

TEST_F(FileToolTest, ForceDirsRaisesOnlyWhenTheProgramSaysSo) {
    // Names are matched without regard to case, so the folder made as ORV\Программа is found in
    // lower case.
    EXPECT_TRUE(ForceDirs("C:\\ORV\\Программа"));
    EXPECT_TRUE(DirectoryExists("C:\\orv\\программа"));
    Root.Write("drive_c/file", "x");
    // A file in the way makes ForceDirs return false. It throws EOrvError with the folder name
    // only while ProcessFlags().RaiseDirectoryErrors is set, and with that flag set an empty name
    // throws too.
    EXPECT_FALSE(ForceDirs("C:\\file\\sub"));
    const TProcessFlags saved = ProcessFlags();
    ProcessFlags().RaiseDirectoryErrors = true;
    try {
        ForceDirs("C:\\file\\sub");
        ADD_FAILURE();
    } catch (const EOrvError& error) {
        EXPECT_STREQ(error.what(), "Неправильное имя каталога: C:\\file\\sub");
    }
    EXPECT_THROW(ForceDirs(""), EOrvError);
    // ProcessFlags() is shared by the whole program, so the saved flags are restored for the tests
    // that follow.
    ProcessFlags() = saved;
}

TEST_F(FileToolTest, ExistenceIsAskedOnTheTrimmedNameAndNeverFails) {
    Root.Write("drive_c/a.txt", "x");
    // Drive A is removable with no host path, so neither its root nor a file on it exists, and
    // asking never throws.
    Root.Write("drives.ini", "[Drive C]\nType=fixed\nPath=drive_c\n[Drive A]\nType=removable\n");
    // Spaces around the name are trimmed before asking. A drive root counts as a folder, not a
    // file.
    EXPECT_TRUE(FileExistsTrimmed("  C:\\A.TXT  "));
    EXPECT_FALSE(FileExistsTrimmed("C:\\"));
    EXPECT_TRUE(DirExists(" C:\\ "));
    EXPECT_FALSE(DirExists("A:\\"));
    EXPECT_FALSE(FileExistsTrimmed("A:\\setup.ini"));
    EXPECT_FALSE(DirExists(""));
}

TEST_F(FileToolTest, DeleteDirectoryRemovesATreeButNeverARoot) {
    for (const char* file : {"drive_c/Prog/a.exe", "drive_c/Prog/Sub/b.dll",
                             "drive_c/Prog/Sub/Deeper/c.txt", "drive_c/Prog/Файл.ini"})
        Root.Write(file, "x");
    // Read-only and hidden attributes do not stop deletion.
    SetFileAttributes("C:\\Prog\\a.exe", kAttrReadOnly | kAttrHidden);
    SetFileAttributes("C:\\Prog\\Sub", kAttrReadOnly);

    // With the first flag false, only the files directly in the folder go: a.exe is gone, while
    // Sub and b.dll stay. The second call, written with a trailing backslash and in different
    // case, takes the rest and the folder itself.
    EXPECT_TRUE(DeleteDirectory("C:\\Prog", false, false, false));
    EXPECT_FALSE(FileExists("C:\\Prog\\a.exe"));
    EXPECT_TRUE(FileExists("C:\\Prog\\Sub\\b.dll"));
    EXPECT_TRUE(DeleteDirectory("C:\\PROG\\", true, true, false));
    EXPECT_FALSE(DirectoryExists("C:\\Prog"));

    // Every form of a drive root, a UNC share, the host folder behind drive C, the host root and
    // the machine's own folder are refused. The system32 check after the loop shows nothing was
    // deleted along the way.
    for (const std::string& root : std::vector<std::string>{
             "C:\\", "C:", "c:\\.", "C:\\windows\\..", "Z:\\", "\\\\server\\share",
             Root.DriveC().native(), "/", Root.Dir().native()})
        EXPECT_FALSE(DeleteDirectory(root, true, true, false)) << root;
    EXPECT_TRUE(DirectoryExists("C:\\windows\\system32"));
}

TEST_F(FileToolTest, DeleteDirectoryNeverTakesTheFolderOfADriveWrittenWithASlash) {
    const fs::path data = Root.Write("data/keep.txt", "x").parent_path();
    // Drive D's host path ends in a slash, and drive E is the machine folder itself. The folder of
    // drive D is still recognised and refused.
    Root.Write("drives.ini", "[Drive C]\nType=fixed\nPath=drive_c\n"
                             "[Drive D]\nType=fixed\nPath=data/\n"
                             "[Drive E]\nType=fixed\nPath=" +
                                 Root.Dir().native() + "\n");
    EXPECT_FALSE(DeleteDirectory(data.native(), true, true, false));
    EXPECT_TRUE(fs::exists(data / "keep.txt"));
}

// "Z:\\home\\<user>" holds the machine and every drive kept in the user's home.
TEST_F(FileToolTest, DeleteDirectoryNeverTakesAFolderAboveTheMachineOrADrive) {
    // The scratch folder holds the machine folder, so it lies above drive C. The outside folder
    // holds drive D's folder and the share's folder.
    const fs::path scratch = Root.Dir().parent_path();
    const fs::path outside = scratch / "outside";
    fs::create_directories(outside / "data");
    fs::create_directories(outside / "shared" / "docs");
    Root.Write("drives.ini", "[Drive C]\nType=fixed\nPath=drive_c\n"
                             "[Drive D]\nType=fixed\nPath=" +
                                 (outside / "data").native() +
                                 "\n[Drive Z]\nType=fixed\nPath=/\n"
                                 "[Shares]\n\\\\server\\docs=" +
                                 (outside / "shared" / "docs").native() + "\n");
    const std::string linked = (scratch / "link-to-outside").native();
    fs::create_directory_symlink(outside, linked);
    // Each path contains the machine, a drive or a share folder, reached directly, with a trailing
    // slash, through .. or through a link. Each one is refused.
    for (const std::string& above :
         {scratch.native(), scratch.native() + "/", outside.native(), (outside / "shared").native(),
          (Root.Dir() / ".." / "outside").native(), linked + "/shared"}) {
        EXPECT_FALSE(DeleteDirectory(above, true, true, false)) << above;
    }
    EXPECT_TRUE(fs::exists(Root.DriveC() / "windows"));
    EXPECT_TRUE(fs::exists(outside / "data"));
    EXPECT_TRUE(fs::exists(outside / "shared" / "docs"));

    // A folder beside them goes as usual.
    fs::create_directories(outside / "scratch" / "sub");
    EXPECT_TRUE(DeleteDirectory((outside / "scratch").native(), true, true, false));
    EXPECT_FALSE(fs::exists(outside / "scratch"));
}

// The tree asked for may itself be a link: the link goes, its target stays whole.
TEST_F(FileToolTest, DeleteDirectoryNeverFollowsALinkAtTheTop) {
    Root.Write("drive_c/Kept/precious.txt", "x");
    Root.Write("drive_c/Kept/Sub/more.txt", "x");
    fs::create_directory_symlink(Root.DriveC() / "Kept", Root.DriveC() / "Prog");
    // Prog is a link to Kept. The first call, with the first flag false, fails and deletes
    // nothing; the second removes only the link.
    EXPECT_FALSE(DeleteDirectory("C:\\Prog", false, true, false));
    EXPECT_TRUE(fs::exists(Root.DriveC() / "Kept" / "precious.txt"));
    EXPECT_TRUE(fs::exists(Root.DriveC() / "Kept" / "Sub" / "more.txt"));
    EXPECT_TRUE(DeleteDirectory("C:\\Prog\\", true, true, false));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Root.DriveC() / "Prog")));
    EXPECT_TRUE(fs::exists(Root.DriveC() / "Kept" / "precious.txt"));
    EXPECT_TRUE(fs::exists(Root.DriveC() / "Kept" / "Sub" / "more.txt"));
}

TEST_F(FileToolTest, AFailedDeletionIsReportedUnlessQuiet) {
    Root.Write("drive_c/Busy/held.txt", "x");
    Root.Write("drive_c/Busy/free.txt", "x");
    // Opening held.txt with read sharing only keeps it from being deleted while this handle lives.
    const TWinFile held("C:\\Busy\\held.txt", kAccessRead, kShareRead, TCreation::OpenExisting);
    // The quiet call still deletes what it can, here free.txt, then returns false. Without quiet,
    // the same failure throws ESystemError with code 32 and the file's path in brackets in the
    // message.
    EXPECT_FALSE(DeleteDirectory("C:\\Busy", true, true, true));
    EXPECT_FALSE(FileExists("C:\\Busy\\free.txt"));
    try {
        DeleteDirectory("C:\\Busy", true, true, false);
        ADD_FAILURE();
    } catch (const ESystemError& error) {
        EXPECT_EQ(error.Code, 32);
        EXPECT_NE(std::string(error.what()).find("(C:\\Busy\\held.txt)"), std::string::npos)
            << error.what();
    }
}

// A link inside the tree goes itself; what it points to is left alone.
TEST_F(FileToolTest, DeleteDirectoryNeverFollowsALink) {
    Root.Write("drive_c/Kept/precious.txt", "x");
    SetFileAttributes("C:\\Kept\\precious.txt", kAttrReadOnly);
    Root.Write("drive_c/Prog/a.exe", "x");
    fs::create_directory_symlink(Root.DriveC() / "Kept", Root.DriveC() / "Prog" / "dir-link");
    fs::create_symlink(Root.DriveC() / "Kept" / "precious.txt",
                       Root.DriveC() / "Prog" / "file-link");
    // The folder link carries the reparse point attribute.
    EXPECT_NE(FileAttributes("C:\\Prog\\dir-link") & kAttrReparsePoint, 0u);
    EXPECT_TRUE(DeleteDirectory("C:\\Prog", true, true, false));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Root.DriveC() / "Prog")));
    EXPECT_TRUE(FileExists("C:\\Kept\\precious.txt"));
    // The target's read-only attribute is unchanged, so deleting file-link touched neither the
    // file nor its attributes.
    EXPECT_EQ(FileAttributes("C:\\Kept\\precious.txt") & kAttrReadOnly, kAttrReadOnly);

    // A link whose target is gone (deleted a moment ago with its own folder) goes too.
    Root.Write("drive_c/Prog/A/target.txt", "x");
    fs::create_directory(Root.DriveC() / "Prog" / "B");
    // B/link points to a file in A. If A is deleted first, the link is left dangling and must
    // still be removed.
    fs::create_symlink(Root.DriveC() / "Prog" / "A" / "target.txt",
                       Root.DriveC() / "Prog" / "B" / "link");
    EXPECT_TRUE(DeleteDirectory("C:\\Prog", true, true, false));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Root.DriveC() / "Prog")));
}

TEST_F(FileToolTest, HelpFilesResolveAsOnTheWindowsVersion) {
    Root.Write("drive_c/h/both.hlp", "");
    Root.Write("drive_c/h/both.chm", "");
    Root.Write("drive_c/h/old.hlp", "");
    Root.Write("drive_c/h/new.chm", "");
    // With no Windows version given, a .chm wins over a .hlp of the same name. Otherwise whichever
    // file exists is returned, whatever extension was asked for, and an empty string when neither
    // exists.
    EXPECT_EQ(ResolveHelpFile("C:\\h\\both.hlp"), "C:\\h\\both.chm");
    EXPECT_EQ(ResolveHelpFile("C:\\h\\old.hlp"), "C:\\h\\old.hlp");
    EXPECT_EQ(ResolveHelpFile("C:\\h\\old.chm"), "C:\\h\\old.hlp");
    EXPECT_EQ(ResolveHelpFile("C:\\h\\new.hlp"), "C:\\h\\new.chm");
    EXPECT_EQ(ResolveHelpFile("C:\\h\\none.hlp"), "");

    // Naming Windows version 5.1 in drives.ini makes the .hlp the preferred file when both exist.
    Root.Write("drives.ini", "[Windows]\nVersion=5.1\n[Drive C]\nType=fixed\nPath=drive_c\n");
    EXPECT_EQ(ResolveHelpFile("C:\\h\\both.hlp"), "C:\\h\\both.hlp");
    // A stale index goes; a fresh one stays.
    Root.Write("drive_c/h/both.gid", "");
    Root.Write("drive_c/h/both.cnt", "");
    // Resolving the help file deletes a .gid that is older than the .cnt beside it. Once the .cnt
    // is the older file, a new .gid is kept.
    SetLastWriteTime("C:\\h\\both.gid", TFileTime(std::chrono::seconds(1000)));
    ResolveHelpFile("C:\\h\\both.hlp");
    EXPECT_FALSE(FileExists("C:\\h\\both.gid"));
    Root.Write("drive_c/h/both.gid", "");
    SetLastWriteTime("C:\\h\\both.cnt", TFileTime(std::chrono::seconds(1000)));
    ResolveHelpFile("C:\\h\\both.hlp");
    EXPECT_TRUE(FileExists("C:\\h\\both.gid"));
}

TEST_F(FileToolTest, RawResourcesAreInflatedToFiles) {
    // The same fixture file, embedded as it is and in the maker's form.
    ASSERT_TRUE(FindRawResource("orvtestraw"));
    // Resource names are found without regard to case.
    const std::string original(*FindRawResource("ORVTESTRAW"));
    EXPECT_NE(original.find("Значок папки ОРВ"), std::string::npos);
    const std::string_view packed = *FindRawResource("ORVTESTPACKED");
    EXPECT_LT(packed.size(), original.size());
    // The packed form starts with the original size in two bytes, low byte first.
    EXPECT_EQ(static_cast<unsigned char>(packed[0]) + 256 * static_cast<unsigned char>(packed[1]),
              static_cast<int>(original.size()));

    EXPECT_TRUE(ExtractRawResource("ORVTESTPACKED", "C:\\folder.ico"));
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "folder.ico"), original);
    // A second extract overwrites the file written before, even when the name differs in case. A
    // resource that is not deflated, a missing resource and a missing target folder each make
    // ExtractRawResource return false.
    EXPECT_TRUE(ExtractRawResource("ORVTESTPACKED", "C:\\FOLDER.ICO")); // replaces
    EXPECT_FALSE(ExtractRawResource("ORVTESTRAW", "C:\\raw.ico"));      // not deflated
    EXPECT_FALSE(ExtractRawResource("MISSING", "C:\\missing.ico"));
    EXPECT_FALSE(ExtractRawResource("ORVTESTPACKED", "C:\\no dir\\folder.ico"));
    EXPECT_FALSE(IsProtectedSystemFile("C:\\windows\\system32\\comctl32.dll"));
}

TEST(Guid, IsThirtyTwoLowerCaseHexDigitsAndNew) {
    const std::string first = NewGuidText();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Position 12 holds the GUID's version digit, which is 4 for a randomly generated one.
    EXPECT_EQ(first[12], '4');
    EXPECT_NE(first, NewGuidText());
}

} // namespace
} // namespace orv
