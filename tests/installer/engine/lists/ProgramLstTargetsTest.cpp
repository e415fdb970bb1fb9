/*
 * Checks where TProgramLstFileItem puts a file from a list line. TargetFor turns the Dir value, a
 * %...% folder prefix or the St flag into a full path under a given folder. DistrName gives the
 * file's name within the distribution. Both refuse names that climb out of the allowed area.
 * Messages that name such a file show its control characters escaped. SetUp calls EmulatedRoot
 * before each test.
 */
#include "foundation/core/Errors.h"
#include "foundation/files/SysFolders.h"
#include "installer/engine/lists/ProgramLstFileItem.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace std::string_literals;

class ProgramLstTargets : public ::testing::Test {
protected:
    void SetUp() override { EmulatedRoot(); }
    test::TTestRoot Root;
};

TEST_F(ProgramLstTargets, TargetsBySpecialPrefixFlagAndFolder) {
    const std::string system = GetSystemDir();
    struct TCase {
        std::string Line;
        std::string Expected;
    };
    // The prefix matches in any case. Text glued to it without a backslash is dropped, and %DAO%
    // is joined with no separator. St=L sends the file to the system folder whatever Dir says, and
    // relative Dir values resolve '..' against the given folder.
    const TCase cases[] = {
        {"x.sys Dir=%System%\\drivers", system + "\\drivers\\x.sys"},
        {"x.sys Dir=%SYSTEM%drivers", system + "\\x.sys"},
        {"x.sys Dir=%SYSTEM%\\", system + "\\x.sys"},
        {"x.ocx Dir=%windows%", GetWindowsDir() + "\\x.ocx"},
        {"x.dll Dir=%CommonFiles%\\ORV", GetCommonFilesDir() + "\\ORV\\x.dll"},
        {"x.dll Dir=%ProgramFiles%\\ORV", GetProgramFilesDir() + "\\ORV\\x.dll"},
        {"x.dll Dir=%DAO%", GetDataAccessDir() + "x.dll"},
        {"x.dll St=L Dir=Sub", system + "\\x.dll"},
        {"a.exe", "C:\\ORV\\AUTO\\a.exe"},
        {"a.exe Dir=Bin\\Sub", "C:\\ORV\\AUTO\\Bin\\Sub\\a.exe"},
        {"B.exe Dir=A\\..", "C:\\ORV\\AUTO\\B.exe"},
        {"h.hlp Dir=..\\COMMON St=h", "C:\\ORV\\COMMON\\h.hlp"},
    };
    for (const TCase& test : cases) {
        const TProgramLstFileItem item(test.Line);
        // A trailing backslash on the folder must not change the result.
        EXPECT_EQ(item.TargetFor("C:\\ORV\\AUTO"), test.Expected) << test.Line;
        EXPECT_EQ(item.TargetFor("C:\\ORV\\AUTO\\"), test.Expected) << test.Line;
    }
}

TEST_F(ProgramLstTargets, ATargetOutsideItsFolderIsRefused) {
    try {
        TProgramLstFileItem("x Dir=..\\..\\WINDOWS").TargetFor("C:\\ORV\\AUTO\\");
        ADD_FAILURE();
    } catch (const EOrvError& error) {
        // The allowed area is the folder's parent, C:\ORV, which is why ..\COMMON passes above but
        // ..\..\WINDOWS does not; the message names the resolved path.
        EXPECT_STREQ(error.what(),
                     "Файл \"C:\\WINDOWS\\x\" не может быть установлен вне каталога \"C:\\ORV\"");
    }
    // Forward slashes also count as separators, and a '..' in the name itself or under a special
    // folder is refused too.
    for (const char* line :
         {"x Dir=../../etc", "x Dir=..\\..\\..\\..\\x", "..\\..\\x", "..\\x St=L",
          "x Dir=%SYSTEM%\\..\\..", "..\\x Dir=%WINDOWS%", "x Dir=%WINDOWS%\\a/../../b"})
        EXPECT_THROW(TProgramLstFileItem(line).TargetFor("C:\\ORV\\AUTO"), EOrvError) << line;
}

TEST_F(ProgramLstTargets, DistributionNames) {
    // A name reaching into the parent starts with "##", a special-folder file keeps only its bare
    // name, and anything else is relative to the folder.
    EXPECT_EQ(TProgramLstFileItem("h.hlp Dir=..\\COMMON").DistrName(), "##\\COMMON\\h.hlp");
    EXPECT_EQ(TProgramLstFileItem("x.sys Dir=%SYSTEM%\\drivers").DistrName(), "x.sys");
    EXPECT_EQ(TProgramLstFileItem("a.exe Dir=Bin").DistrName(), "Bin\\a.exe");
    for (const char* line : {"x Dir=a/../../y", "..\\x Dir=%SYSTEM%", "\"..\""})
        EXPECT_THROW(TProgramLstFileItem(line).DistrName(), EOrvError) << line;
}

// A file name of a list is outside input: whatever control characters it
// holds, the message names it whole, escaped, and goes on after it.
TEST_F(ProgramLstTargets, ControlCharactersInNamesAreShownEscapedInWholeMessages) {
    const auto failure = [](auto&& action) {
        try {
            action();
        } catch (const EOrvError& error) {
            return std::string(error.what());
        }
        return std::string("no failure");
    };
    struct TCase {
        std::string Name; // as the list quotes it
        std::string Shown;
    };
    const TCase cases[] = {
        {"x\0y"s, "x\\x00y"},
        {"\x01\x1F", "\\x01\\x1F"},
        {"\x1B[31mred", "\\x1B[31mred"},
        {"tab\tcr\rlf\n", "tab\\x09cr\\x0Dlf\\x0A"},
    };
    for (const TCase& test : cases) {
        const TProgramLstFileItem outside("\"" + test.Name + "\" Dir=..\\..\\WINDOWS");
        EXPECT_EQ(failure([&] { outside.TargetFor("C:\\ORV\\AUTO\\"); }),
                  "Файл \"C:\\WINDOWS\\" + test.Shown +
                      "\" не может быть установлен вне каталога \"C:\\ORV\"")
            << test.Shown;
        const TProgramLstFileItem upwards(".. Dir=\"" + test.Name + "\"");
        EXPECT_EQ(failure([&] { (void)upwards.DistrName(); }),
                  "Недопустимое имя файла дистрибутива: \"" + test.Shown + "\\..\"")
            << test.Shown;
        const TProgramLstFileItem missing("\"" + test.Name + "\" Len=1");
        EXPECT_EQ(failure([&] { missing.Verify(); }),
                  "Файл\u00A0" + test.Shown + "\u00A0не\u00A0найден")
            << test.Shown;
    }
}

} // namespace
} // namespace orv
