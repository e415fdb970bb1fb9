/*
 * Checks the Windows path helpers: NormalWindowsPath against GetFullPathName results, refusal of
 * empty paths and of shares without a name, splitting and joining full paths, root detection, and
 * file name validation. Cases that need a current directory pass it as the second argument; an
 * empty one is used only where the path is already absolute.
 */
#include "platform/machine/WindowsPath.h"

#include "platform/system/WinError.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// The table shows that ".." never climbs above the drive or share root, that trailing dots and
// spaces are cut from each component, that the "\\?\" prefixes are removed, and that a
// drive-relative path uses Current only when the drive letters agree.
TEST(WindowsPath, NormalisesAsGetFullPathName) {
    struct {
        const char* Path;
        const char* Current;
        const char* Full;
    } const cases[] = {
        {"C:\\a\\b\\..\\c", "", "C:\\a\\c"},
        {"c:\\a\\.\\b\\\\\\c\\", "", "C:\\a\\b\\c\\"},
        {"C:/a/b", "", "C:\\a\\b"},
        {"C:\\..\\..\\x", "", "C:\\x"},
        {"C:\\..", "", "C:\\"},
        {"C:\\", "", "C:\\"},
        {"\\\\srv\\share\\..\\..\\x", "", "\\\\srv\\share\\x"},
        {"\\\\srv\\share", "", "\\\\srv\\share\\"},
        {"x\\y", "C:\\cur", "C:\\cur\\x\\y"},
        {"..\\..\\..\\y", "C:\\cur", "C:\\y"},
        {"\\x", "D:\\cur\\sub", "D:\\x"},
        {"\\x", "\\\\srv\\sh\\cur", "\\\\srv\\sh\\x"},
        {"C:x", "C:\\cur", "C:\\cur\\x"},
        {"C:x", "D:\\cur", "C:\\x"},
        {"C:\\a.\\b", "", "C:\\a\\b"},
        {"C:\\a..\\b", "", "C:\\a..\\b"},
        {"C:\\a\\b. . ", "", "C:\\a\\b"},
        {"C:\\a\\...", "", "C:\\a"},
        {"\\\\?\\C:\\x", "", "C:\\x"},
        {"\\\\?\\UNC\\srv\\sh\\x", "", "\\\\srv\\sh\\x"},
        {"C:\\Программы\\Файл.txt", "", "C:\\Программы\\Файл.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalWindowsPath(c.Path, c.Current), c.Full) << c.Path;
}

// Each refused input must throw EWinError with its own code: an empty path gives invalid name, and
// a server without a share gives bad net path.
TEST(WindowsPath, RefusesEmptyPathAndShareWithoutName) {
    for (const auto& [path, code] :
         {std::pair{"", kErrorInvalidName}, std::pair{"\\\\srv", kErrorBadNetPath},
          std::pair{"\\\\srv\\", kErrorBadNetPath}}) {
        try {
            NormalWindowsPath(path, "C:\\");
            // This is reached only when no exception was thrown.
            ADD_FAILURE() << path;
        } catch (const EWinError& error) {
            EXPECT_EQ(error.Code, code) << path;
        }
    }
}

// The root of a UNC path holds both the server and the share, and a trailing backslash is kept as
// a flag, so JoinFullPath gives back the same string.
TEST(WindowsPath, SplitsAndRecognisesRoots) {
    const TWindowsPathParts parts = SplitFullPath("\\\\srv\\share\\a\\b\\");
    EXPECT_EQ(parts.Root, "\\\\srv\\share");
    EXPECT_EQ(parts.Components, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(parts.TrailingDelimiter);
    EXPECT_EQ(JoinFullPath(parts), "\\\\srv\\share\\a\\b\\");
    EXPECT_TRUE(IsRootPath("C:\\"));
    EXPECT_TRUE(IsRootPath("\\\\srv\\share\\"));
    EXPECT_FALSE(IsRootPath("C:\\a"));
}

TEST(WindowsPath, FileNamesRefuseWhatWindowsRefuses) {
    for (const char* bad : {"", "a|b", "a?", "a*", "a:b", "a\"b", "a<b", "a\tb", "a\\b", "a/b"})
        EXPECT_FALSE(IsValidFileName(bad)) << bad;
    for (const char* good : {"a", "Файл.txt", "a b.c", "...x", "$BACKUP$"})
        EXPECT_TRUE(IsValidFileName(good)) << good;
}

} // namespace
} // namespace orv
