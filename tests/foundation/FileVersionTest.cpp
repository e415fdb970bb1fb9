/*
 * Checks reading version resources from program files built by the test, and the older-file test
 * that rests on them. Pe builds a program image whose version resource carries the given major and
 * minor numbers, one language entry and a string table with FileVersion and ProductVersion. This
 * lets the tests write files of chosen versions onto the emulated drive C.
 */
#include "foundation/files/FileVersion.h"

#include "platform/machine/EmulatedRoot.h"
#include "platform/system/ModuleFile.h"
#include "platform/system/WinError.h"
#include "tests/support/PeFixture.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

std::string Pe(std::uint32_t major, std::uint32_t minor) {
    return test::PeWithVersion(test::VersionResource(
        major, minor, std::pair{0x0419, 1251},
        {{u"041904E3", {{u"FileVersion", u"версия"}, {u"ProductVersion", u"5.96"}}}}));
}

TEST(FileVersion, StringsAndNumbersOfAFile) {
    const test::TTestRoot root;
    EmulatedRoot();
    root.Write("drive_c/a.exe", Pe(0x00050009, 7));
    // File names and string keys are matched without regard to case. An absent key and a missing
    // file both give an empty string.
    EXPECT_EQ(GetFileVersionString("C:\\A.EXE", "FileVersion"), "версия");
    EXPECT_EQ(GetFileVersionString("C:\\a.exe", "productversion"), "5.96");
    EXPECT_EQ(GetFileVersionString("C:\\a.exe", "ProductName"), "");
    EXPECT_EQ(GetFileVersionString("C:\\missing.exe", "FileVersion"), "");
    // Major and Minor are each 32 bits wide; 0x00050009 is the number the next test names version
    // 5.9.
    EXPECT_EQ(GetFileVersionNumber("C:\\a.exe")->Major, 0x00050009u);
    EXPECT_EQ(GetFileVersionNumber("C:\\a.exe")->Minor, 7u);
    EXPECT_EQ(GetFileVersionString(ModuleFileName(), "FileDescription"), "Проверка общих модулей");
    EXPECT_EQ(GetCommonControlsVersion(), "");
}

TEST(FileVersion, TheNewerTestComparesVersionsElseContents) {
    const test::TTestRoot root;
    EmulatedRoot();
    root.Write("drive_c/5.9.exe", Pe(0x00050009, 0));
    root.Write("drive_c/5.10.exe", Pe(0x0005000A, 0));
    root.Write("drive_c/5.10.1.exe", Pe(0x0005000A, 1));
    root.Write("drive_c/a.txt", "same");
    root.Write("drive_c/b.txt", "same");
    root.Write("drive_c/c.txt", "else");
    struct {
        const char* First;
        const char* Second;
        bool Older;
    } const cases[] = {
        {"C:\\5.9.exe", "C:\\5.10.exe", true},    {"C:\\5.10.exe", "C:\\5.9.exe", false},
        {"C:\\5.10.exe", "C:\\5.10.1.exe", true}, {"C:\\5.10.exe", "C:\\5.10.exe", false},
        {"C:\\a.txt", "C:\\b.txt", false},        {"C:\\a.txt", "C:\\c.txt", true},
        {"C:\\5.10.exe", "C:\\a.txt", true},      {"C:\\a.txt", "C:\\missing", true},
    };
    // When both files have versions, IsFileOlder compares the version numbers, and with equal
    // versions the first is not older. Without versions it compares contents: equal contents are
    // not older, different ones are. A file with a version against one without, or a missing
    // second file, counts as older.
    for (const auto& c : cases)
        EXPECT_EQ(IsFileOlder(c.First, c.Second), c.Older) << c.First << " " << c.Second;
}

// An installed program cut short (a copy that broke off) has no version to
// compare, so a sound new one replaces it rather than the test failing.
TEST(FileVersion, ADamagedFileCountsAsOneWithoutVersion) {
    const test::TTestRoot root;
    EmulatedRoot();
    const std::string sound = Pe(0x0005000A, 0);
    root.Write("drive_c/cut.exe", sound.substr(0, sound.size() - 16));
    root.Write("drive_c/new.exe", sound);
    // Reading the cut file's version throws EWinError, yet IsFileOlder treats it as a file without
    // a version, so it counts as older in either order.
    ASSERT_THROW(GetFileVersionNumber("C:\\cut.exe"), EWinError);
    EXPECT_TRUE(IsFileOlder("C:\\cut.exe", "C:\\new.exe"));
    EXPECT_TRUE(IsFileOlder("C:\\new.exe", "C:\\cut.exe"));
}

} // namespace
} // namespace orv
