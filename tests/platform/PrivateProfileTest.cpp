/*
 * Tests the reading and writing of INI files ("profiles"): where a bare file name lies, the code
 * page on disk, keeping lines a write does not touch, refusing unsafe names, line endings, errors
 * from files that cannot be written, and two writers at once. The fixture creates a fresh test
 * root and sets up the machine before each test. File, section and key names are looked up without
 * regard to case.
 */
#include "platform/registry/PrivateProfile.h"

#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/machine/PathMapping.h"
#include "platform/system/WinError.h"
#include "platform/text/CodePage1251.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Root is a member, so it is built before SetUp runs and EmulatedRoot sets up the machine inside
// it.
class PrivateProfileTest : public ::testing::Test {
protected:
    void SetUp() override { EmulatedRoot(); }
    test::TTestRoot Root;
};

TEST_F(PrivateProfileTest, ABareNameLiesInTheWindowsDirectory) {
    WriteProfileString("orv.ini", "Common", "LanguageID", "$00000419");
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "windows" / "orv.ini"),
              "[Common]\r\nLanguageID=$00000419\r\n");
    // The bare name still finds C:\windows\orv.ini after the current directory changes, while ".\"
    // names resolve against the current directory.
    SetCurrentDirectory("C:\\ProgramData");
    EXPECT_EQ(GetProfileString("ORV.INI", "common", "languageid", ""), "$00000419");
    EXPECT_EQ(ProfileFilePath(".\\local.ini"), "C:\\ProgramData\\local.ini");
    EXPECT_EQ(ProfileFilePath("C:\\x\\y.ini"), "C:\\x\\y.ini");
}

TEST_F(PrivateProfileTest, CyrillicIsCodePage1251OnDisk) {
    // Text given in UTF-8 is stored in code page 1251 and read back in UTF-8; Cyrillic sections
    // and keys also match without regard to case.
    WriteProfileString("C:\\установка.ini", "Продукт", "Имя", "Расчёт платежей");
    const std::string bytes = test::ReadFile(Root.DriveC() / "установка.ini");
    EXPECT_EQ(bytes, Utf8ToCp1251("[Продукт]\r\nИмя=Расчёт платежей\r\n"));
    EXPECT_EQ(GetProfileString("C:\\УСТАНОВКА.INI", "ПРОДУКТ", "имя", ""), "Расчёт платежей");
}

TEST_F(PrivateProfileTest, WritesKeepWhatTheyDoNotChange) {
    Root.Write("drive_c/Setup.ini", Utf8ToCp1251("; made by hand\r\n"
                                                 "[Products]\r\n"
                                                 "Product1=ORVAUTO\r\n"
                                                 "\r\n"
                                                 "[ORVAUTO]\r\n"
                                                 "ProductName1 = \"Расчёт\"  \r\n"
                                                 "strange line\r\n"
                                                 "Version=6.01\r\n"
                                                 "\r\n"
                                                 "[Old]\r\n"
                                                 "; gone with its section\r\n"
                                                 "a=1\r\n"
                                                 "[Tail]\r\n"
                                                 "b=2\r\n"));
    const std::string file = "C:\\SETUP.INI";
    // Reading trims the spaces around a value and its quotes; a line without "=" is no key, so the
    // default comes back, trimmed from "def  " to "def".
    EXPECT_EQ(GetProfileString(file, "orvauto", "productname1", ""), "Расчёт");
    EXPECT_EQ(GetProfileString(file, "orvauto", "strange line", "def  "), "def");
    // VERSION updates Version in place and keeps the spelling in the file; MainFile is added after
    // the last key of its section, ahead of the blank line, and the new section goes at the end of
    // the file.
    WriteProfileString(file, "ORVAUTO", "VERSION", "6.02");
    WriteProfileString(file, "ORVAUTO", "MainFile", "orvauto.exe");
    WriteProfileString(file, "New", "k", "v");
    // Erasing a section removes its header, comments and keys up to the next header; deleting the
    // only key of Tail leaves its header in place.
    EraseProfileSection(file, "old");
    DeleteProfileKey(file, "tail", "B");
    // Erasing or deleting names that do not exist changes nothing.
    EraseProfileSection(file, "missing");
    DeleteProfileKey(file, "Products", "missing");
    EXPECT_EQ(Cp1251ToUtf8(test::ReadFile(Root.DriveC() / "Setup.ini")),
              "; made by hand\r\n"
              "[Products]\r\n"
              "Product1=ORVAUTO\r\n"
              "\r\n"
              "[ORVAUTO]\r\n"
              "ProductName1 = \"Расчёт\"  \r\n"
              "strange line\r\n"
              "Version=6.02\r\n"
              "MainFile=orvauto.exe\r\n"
              "\r\n"
              "[Tail]\r\n"
              "[New]\r\n"
              "k=v\r\n");
    // Section names come in file order; the key names of ORVAUTO leave out "strange line", which
    // has no "=".
    EXPECT_EQ(GetProfileSectionNames(file),
              (std::vector<std::string>{"Products", "ORVAUTO", "Tail", "New"}));
    EXPECT_EQ(GetProfileKeyNames(file, "orvauto"),
              (std::vector<std::string>{"ProductName1", "Version", "MainFile"}));
    // Reading names from a missing file gives an empty list and does not create the file.
    EXPECT_EQ(GetProfileKeyNames("C:\\missing.ini", "x"), std::vector<std::string>{});
    EXPECT_FALSE(FileExists("C:\\missing.ini"));
}

// A name with a line break would be written as lines of its own: "\r[Main]"
// became a header hiding the real [Main], and each write added another line.
TEST_F(PrivateProfileTest, ASectionWrittenWholeReplacesItsOldValuesInOneWrite) {
    Root.Write("drive_c/windows/run.log", "[Other]\r\nx=1\r\n[common]\r\nold=1\r\n9=gone\r\n"
                                          "[Tail]\r\ny=2\r\n");
    // The whole old section, including "9=gone", is removed and the new one is written at the end
    // under the case given. The line break in a value becomes two spaces.
    WriteProfileSection("run.log", "COMMON",
                        {{"0", "first"}, {"1", "line\r\nbreak"}, {"Complete", "1"}});
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "windows" / "run.log"),
              "[Other]\r\nx=1\r\n[Tail]\r\ny=2\r\n"
              "[COMMON]\r\n0=first\r\n1=line  break\r\nComplete=1\r\n");
    // A key containing "=" fails the write, and the section written before stays readable.
    EXPECT_THROW(WriteProfileSection("run.log", "COMMON", {{"a=b", "1"}}), EWinError);
    EXPECT_EQ(GetProfileString("run.log", "common", "complete", ""), "1");
}

TEST_F(PrivateProfileTest, NamesWithControlCharactersAreRefused) {
    const std::string original = "[First]\r\nx=1\r\n[Main]\r\nkey=kept\r\n";
    Root.Write("drive_c/names.ini", original);
    const struct {
        std::string_view Section, Key;
    } refused[] = {{"First", "\r[Main]"}, {"First", "\n[Main]"}, {"First", "key\r\n"},
                   {"Fi\nrst", "x"},      {"First\r", "x"},      {"First", "a\x01."},
                   {"First", "\t"},       {"Main\x7F", "key"}};
    // Every name holding a control character fails with kErrorInvalidParameter before anything is
    // written, so the file stays the same byte for byte.
    for (const auto& [section, key] : refused) {
        try {
            WriteProfileString("C:\\names.ini", section, key, "x");
            ADD_FAILURE() << section << "/" << key;
        } catch (const EWinError& error) {
            EXPECT_EQ(error.Code, kErrorInvalidParameter);
        }
    }
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "names.ini"), original);
    EXPECT_EQ(GetProfileString("C:\\names.ini", "Main", "key", ""), "kept");
}

TEST_F(PrivateProfileTest, ALineEndingInTwoCarriageReturnsKeepsThemInAFileOfLineFeeds) {
    Root.Write("drive_c/lf.ini", "[s]\na=1\r\r\nb=2\r\n");
    // The first line of lf.ini ends in "\n", so the added line ends in "\n" too. The line
    // "a=1\r\r\n" is kept as it was, and reading it strips both carriage returns.
    WriteProfileString("C:\\lf.ini", "s", "c", "3");
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "lf.ini"), "[s]\na=1\r\r\nb=2\r\nc=3\n");
    EXPECT_EQ(GetProfileString("C:\\lf.ini", "s", "a", ""), "1");
    EXPECT_EQ(GetProfileString("C:\\lf.ini", "s", "b", ""), "2");

    Root.Write("drive_c/crlf.ini", "[s]\r\na=1\r\r\n");
    WriteProfileString("C:\\crlf.ini", "s", "c", "3");
    // A file whose first line ends in "\r\n" gets "\r\n" on the added line.
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "crlf.ini"), "[s]\r\na=1\r\r\nc=3\r\n");
}

TEST_F(PrivateProfileTest, AFileThatCannotBeWrittenFailsTheWrite) {
    WriteProfileString("C:\\ro.ini", "s", "k", "old");
    // With the read-only attribute set, the write fails with kErrorAccessDenied and the old value
    // stays.
    SetFileAttributes("C:\\ro.ini", kAttrReadOnly);
    try {
        WriteProfileString("C:\\ro.ini", "s", "k", "new");
        ADD_FAILURE();
    } catch (const EWinError& error) {
        EXPECT_EQ(error.Code, kErrorAccessDenied);
    }
    EXPECT_EQ(GetProfileString("C:\\ro.ini", "s", "k", ""), "old");
    try {
        // A missing directory is not created: the write fails with kErrorPathNotFound.
        WriteProfileString("C:\\no such dir\\x.ini", "s", "k", "v");
        ADD_FAILURE();
    } catch (const EWinError& error) {
        EXPECT_EQ(error.Code, kErrorPathNotFound);
    }
}

TEST_F(PrivateProfileTest, TwoProcessesWritingTheSameFileLoseNothing) {
    constexpr int kKeys = 25;
    // Two children each write 25 keys to a section of their own in the same file. If either child
    // wrote back a copy read before the other's write, keys would be lost; the count of each
    // section shows none were.
    ASSERT_TRUE(test::RunInChildren(2, [](int child) {
        for (int i = 0; i < kKeys; ++i)
            WriteProfileString("orv.ini", "Раздел" + std::to_string(child),
                               "Ключ" + std::to_string(i), "значение " + std::to_string(i));
    }));
    for (int child = 0; child < 2; ++child)
        EXPECT_EQ(GetProfileKeyNames("orv.ini", "раздел" + std::to_string(child)).size(),
                  std::size_t(kKeys));
}

} // namespace
} // namespace orv
