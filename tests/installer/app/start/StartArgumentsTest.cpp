/*
 * Tests ReadStartArguments and UnescapeArgumentValue. The Read helper fills a fresh TStartupState
 * from the arguments and an optional drive mapper. The cases cover unescaping of values, matching
 * of switches, the flag switches, which operation and argument win, key values, number parsing,
 * host paths shown as Z: paths, and the order of calls to the mapper.
 */
#include "installer/app/start/StartArguments.h"

#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orv {
namespace {

using TArgs = std::vector<std::string>;

// The default mapper is empty, and without a mapper the start directory is kept as given.
TStartupState Read(const TArgs& args, const TStartupDriveMapper& mapper = {}) {
    TStartupState state;
    ReadStartArguments(args, state, mapper);
    return state;
}

TEST(StartArgumentsTest, ValuesAreUnescapedAsTheProgramWritesPaths) {
    // The cases show that doubled backslashes halve and that surrounding double quotes are dropped
    // only when the value held a doubled pair. A single leading pair is kept as a UNC prefix. For
    // example, "\\\\\\\\server" written as four backslashes reads as two, while a value already
    // starting with two keeps both.
    const struct {
        std::string Written;
        std::string Read;
    } cases[] = {
        {"\"C:\\\\Program Files\\\\ORV\\\\\"", "C:\\Program Files\\ORV\\"},
        {"C:\\\\distr", "C:\\distr"},
        {"C:\\distr", "C:\\distr"},
        {"\"C:\\distr\"", "\"C:\\distr\""}, // no doubled backslash: quotes stay
        {"\\\\server\\share\\dir", "\\\\server\\share\\dir"},
        {"\\\\\\\\server\\\\share\\\\dir", "\\\\server\\share\\dir"},
        {"\"\\\\\\\\server\\\\share\"", "\\\\server\\share"},
        {"a\\\\\\b", "a\\\\b"}, // three: the first pair halves, the third stays
        {"\\\\", "\\\\"},       // only at the start: a bare UNC prefix
        {"", ""},
        {"$00000409", "$00000409"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnescapeArgumentValue(c.Written), c.Read) << c.Written;
    }
}

// Switches match whatever their case and may sit inside one matching pair of "", '', <> or [].
// Parentheses do not count. The leading slash is required, and the whole name must match, so
// /CHECKS is unknown. /CD and /FDD both mean install, /W and /station the station operation, and
// /DELETE and /Uninstall the uninstall.
TEST(StartArgumentsTest, SwitchesAreFoundWhateverTheirCaseAndQuotes) {
    const struct {
        std::string Switch;
        TSetupOperation Operation;
    } cases[] = {
        {"/CD", opInstall},
        {"/cd", opInstall},
        {"\"/Cd\"", opInstall},
        {"'/FDD'", opInstall},
        {"</check>", opCheck},
        {"[/CHECK]", opCheck},
        {"/distr", opBuildDistr},
        {"/W", opStation},
        {"/station", opStation},
        {"/DELETE", opUninstall},
        {"/Uninstall", opUninstall},
        {"/UPGRADE", opNone},
        {"/CHECKS", opNone},
        {"CHECK", opNone},
        {"\"", opNone},
        {"", opNone},
        {"(/CD)", opNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Read({c.Switch}).Operation, c.Operation) << c.Switch;
    }
}

TEST(StartArgumentsTest, TheFlagsOfTheSwitches) {
    // Unknown switches and unknown keys leave every flag off and keep the default log name
    // orvsetup.log.
    const TStartupState none = Read({"/UNKNOWN", "/X=1"});
    EXPECT_FALSE(none.AutoMode || none.Hidden || none.TopMost || none.BackupFiles ||
                 none.GrantUsersAccess || none.ServiceInUse || none.StartedByService ||
                 none.IgnoreErrors || none.LanguageId || none.Session);
    EXPECT_EQ(none.LogFileName, "orvsetup.log");

    // None of these switches is an operation, so Operation stays opNone while all the flags are
    // on.
    const TStartupState all = Read({"/auto", "'/HIDE'", "/BackupFiles", "/GUE", "/ORVRENEWSERVICE",
                                    "/orvservice", "/IGNOREERRORS"});
    EXPECT_TRUE(all.AutoMode);
    EXPECT_TRUE(all.Hidden);
    EXPECT_TRUE(all.TopMost);
    EXPECT_TRUE(all.BackupFiles);
    EXPECT_TRUE(all.GrantUsersAccess);
    EXPECT_TRUE(all.ServiceInUse);
    EXPECT_TRUE(all.StartedByService);
    EXPECT_TRUE(all.IgnoreErrors);
    EXPECT_EQ(all.Operation, opNone);
}

TEST(StartArgumentsTest, TheLastOperationWinsAndTheArgumentStays) {
    // /CHECK replaces the operation set by /RNW but takes no argument, so the unescaped .rnw path
    // stays.
    const TStartupState state = Read({"/RNW=\"C:\\\\orv\\\\AU599x00.rnw\"", "/CHECK"});
    EXPECT_EQ(state.Operation, opCheck);
    EXPECT_EQ(state.OperationArgument, "C:\\orv\\AU599x00.rnw");

    const TStartupState install =
        Read({"/CHECK", "/TARGETDIR=C:\\\\A", "/cd", "/dir=D:\\B", "/TargetGroup=ORV Авто"});
    EXPECT_EQ(install.Operation, opInstall);
    EXPECT_EQ(install.OperationArgument, "D:\\B");
    EXPECT_EQ(install.TargetGroup, "ORV Авто");
}

TEST(StartArgumentsTest, ValuesOfTheKeys) {
    const TStartupState state =
        Read({"/STARTUP=\"C:\\\\distr\"", "/LOG=D:\\logs\\setup.log", "/LANGUAGE=$00000409",
              "/SESSION=3", "/PROGRESSINFO=1234", "/startup=\\\\server\\share"});
    EXPECT_EQ(state.StartDir, "\\\\server\\share\\");
    EXPECT_EQ(state.LogFileName, "D:\\logs\\setup.log");
    EXPECT_EQ(state.LanguageId, "$00000409");
    EXPECT_EQ(state.Session, 3);
    EXPECT_EQ(state.ProgressWindow, 1234u);
    EXPECT_EQ(Read({"/STARTUP=C:\\\\distr\\\\"}).StartDir, "C:\\distr\\");
    // Keys take no quotes: this one is unknown.
    EXPECT_EQ(Read({"\"/LOG=x.log\""}).LogFileName, "orvsetup.log");
}

TEST(StartArgumentsTest, NumbersThatAreNotDecimalIntegers) {
    // A value must be an optional sign and decimal digits that fit an int. Anything else,
    // including a leading space, a $ prefix or 2147483648, leaves Session at -1 and ProgressWindow
    // at 0. A negative value wraps into the unsigned window handle: -2 gives 0xFFFFFFFE.
    const struct {
        std::string Value;
        int Session;
        std::uint32_t Window;
    } cases[] = {
        {"7", 7, 7},
        {"+7", 7, 7},
        {"-2", -2, 0xFFFFFFFE},
        {"", -1, 0},
        {"x", -1, 0},
        {"$10", -1, 0},
        {"12abc", -1, 0},
        {" 5", -1, 0},
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", -1, 0},
        {"99999999999999999999", -1, 0},
    };
    for (const auto& c : cases) {
        const TStartupState state = Read({"/SESSION=" + c.Value, "/PROGRESSINFO=" + c.Value});
        EXPECT_EQ(state.Session, c.Session) << c.Value;
        EXPECT_EQ(state.ProgressWindow, c.Window) << c.Value;
    }
}

TEST(StartArgumentsTest, HostPathsNameTheirFilesThroughDriveZ) {
    // Values starting with / are host paths and read as Z: paths with backslashes. /RNW comes
    // after /TARGETDIR, so the operation argument is the .rnw file.
    test::TTestRoot root;
    const TStartupState state = Read({"/TARGETDIR=/opt/orv", "/LOG=/tmp/setup.log",
                                      "/RNW=/media/AU599x00.rnw", "/STARTUP=/media/distr"});
    EXPECT_EQ(state.OperationArgument, "Z:\\media\\AU599x00.rnw");
    EXPECT_EQ(state.LogFileName, "Z:\\tmp\\setup.log");
    EXPECT_EQ(state.StartDir, "Z:\\media\\distr\\");
    EXPECT_EQ(Read({"/TARGETDIR=/opt/orv"}).OperationArgument, "Z:\\opt\\orv");
    // A switch is no path, and a bare log name stays for the Windows folder.
    EXPECT_EQ(Read({"/LOG=setup.log"}).LogFileName, "setup.log");
}

TEST(StartArgumentsTest, DriveArgumentsGoToTheMapperInTheirPlace) {
    std::vector<std::string> calls;
    // The mapper records the kind, the start directory it is given and the path, and always
    // answers R:\, which then becomes the start directory.
    const TStartupDriveMapper mapper = [&calls](EStartupDrive kind, const std::string& startDir,
                                                const std::string& path) {
        calls.push_back((kind == EStartupDrive::Network ? "net " : "map ") + startDir + " " + path);
        return "R:\\";
    };
    const TStartupState state = Read({"/STARTUP_NET=\"\\\\\\\\srv\\\\distr\"", "/STARTUP=N:\\\\orv",
                                      "/startup_map=\"C:\\\\distr\""},
                                     mapper);
    EXPECT_EQ(calls, (std::vector<std::string>{"net  \\\\srv\\distr", "map N:\\orv\\ C:\\distr"}));
    EXPECT_EQ(state.StartDir, "R:\\");
    // Without a mapper the start directory stays as given.
    EXPECT_EQ(Read({"/STARTUP=N:\\orv", "/STARTUP_NET=\\\\srv\\distr"}).StartDir, "N:\\orv\\");
}

} // namespace
} // namespace orv
