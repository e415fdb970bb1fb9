/*
 * Checks the path-splitting helpers on drive, relative, UNC and Cyrillic names, and checks
 * ForceDirectories and RemoveDir on an emulated root.
 */
#include "foundation/files/UniSysUtils.h"

#include "foundation/core/Errors.h"
#include "platform/files/Files.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(UniSysUtils, PathPartsAsTheDelphiFunctions) {
    struct {
        const char* Name;
        const char* Dir;
        const char* Path;
        const char* File;
        const char* Ext;
        const char* Drive;
    } const cases[] = {
        {"C:\\a\\b.txt", "C:\\a", "C:\\a\\", "b.txt", ".txt", "C:"},
        {"C:\\b.txt", "C:\\", "C:\\", "b.txt", ".txt", "C:"},
        {"C:b", "C:", "C:", "b", "", "C:"},
        {"b.tar.gz", "", "", "b.tar.gz", ".gz", ""},
        {"C:\\a.d\\b", "C:\\a.d", "C:\\a.d\\", "b", "", "C:"},
        {"\\\\srv\\share\\dir\\f.ini", "\\\\srv\\share\\dir", "\\\\srv\\share\\dir\\", "f.ini",
         ".ini", "\\\\srv\\share"},
        {"\\\\srv\\share", "\\\\srv", "\\\\srv\\", "share", "", "\\\\srv\\share"},
        {"C:\\Программы\\Отчёт.DOC", "C:\\Программы", "C:\\Программы\\", "Отчёт.DOC", ".DOC", "C:"},
    };
    // Dir drops the last separator except after a drive root (C:\b.txt gives C:\), while Path
    // keeps it. Ext comes from the last dot of the file name only, so a dot in a directory name
    // gives none. For UNC names the drive is \\server\share.
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFileDir(c.Name), c.Dir) << c.Name;
        EXPECT_EQ(ExtractFilePath(c.Name), c.Path) << c.Name;
        EXPECT_EQ(ExtractFileName(c.Name), c.File) << c.Name;
        EXPECT_EQ(ExtractFileExt(c.Name), c.Ext) << c.Name;
        EXPECT_EQ(ExtractFileDrive(c.Name), c.Drive) << c.Name;
    }
    // ChangeFileExt replaces only the extension, or appends one when the name has none.
    EXPECT_EQ(ChangeFileExt("C:\\a.d\\help.hlp", ".chm"), "C:\\a.d\\help.chm");
    EXPECT_EQ(ChangeFileExt("C:\\a.d\\help", ".gid"), "C:\\a.d\\help.gid");
    EXPECT_EQ(IncludeTrailingBackslash("C:\\a"), "C:\\a\\");
    EXPECT_EQ(IncludeTrailingBackslash("C:\\a\\"), "C:\\a\\");
    EXPECT_EQ(ExcludeTrailingBackslash("C:\\a\\"), "C:\\a");
}

TEST(UniSysUtils, ForceDirectoriesCreatesParentsAndRefusesAnEmptyName) {
    const test::TTestRoot root;
    // EmulatedRoot is called after the test root exists, so the checks run inside it.
    EmulatedRoot();
    EXPECT_TRUE(ForceDirectories("C:\\Программы\\ОРВ\\Данные\\"));
    // The lookup ignores case, Cyrillic letters included.
    EXPECT_TRUE(DirectoryExists("C:\\программы\\орв\\данные"));
    // An existing drive root counts as success.
    EXPECT_TRUE(ForceDirectories("C:\\"));
    root.Write("drive_c/file", "x");
    // Fails when a component of the path is a file.
    EXPECT_FALSE(ForceDirectories("C:\\file\\sub"));
    // An unknown drive makes it return false rather than throw.
    EXPECT_FALSE(ForceDirectories("Q:\\x"));
    try {
        // Only the empty name throws, here with code 3 and the message checked below.
        ForceDirectories("");
        ADD_FAILURE();
    } catch (const ESystemError& error) {
        EXPECT_EQ(error.Code, 3);
        EXPECT_STREQ(error.what(), "Невозможно создать каталог");
    }
    EXPECT_TRUE(RemoveDir("C:\\Программы\\ОРВ\\Данные"));
    // Refused because the directory still contains ОРВ.
    EXPECT_FALSE(RemoveDir("C:\\Программы"));
}

} // namespace
} // namespace orv
