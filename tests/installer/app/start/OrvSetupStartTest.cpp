/*
 * Tests how TOrvSetupStart reads its arguments, loads the distribution description and reacts to
 * failure on a scratch machine. SetUp writes a Setup.ini with one product into C:\distr and
 * creates a TProgramRun for orvsetup.exe there. Each test constructs a start with its arguments,
 * calls Run with the shared headless front end and a window flag, and then checks the start's
 * state, the process flags and the log file. Run comes before RunCommandLineOperation. The process
 * flags and DISPLAY are process-wide, so every case resets them and TearDown clears them again.
 */
#include "installer/app/start/OrvSetupStart.h"

#include "foundation/core/Errors.h"
#include "foundation/processes/WinTools.h"
#include "foundation/run/ProgramRun.h"
#include "installer/app/runner/HeadlessFrontEnd.h"
#include "platform/registry/PrivateProfile.h"
#include "tests/support/NoDisplay.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace orv {
namespace {

// orvsetup in the distribution folder C:\distr of a scratch machine.
class OrvSetupStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The one product, ORVTEST, carries ProductName1=Test, which is why every case expects
        // Engine().ProductName to be "Test".
        Root.Write("drive_c/distr/Setup.ini", "[Products]\r\nProduct1=ORVTEST\r\n[ORVTEST]\r\n"
                                              "ProductName1=Test\r\nVersion=1.00\r\n"
                                              "FilesLst=files.lst\r\n");
        Run = std::make_unique<TProgramRun>(ESettingsChoice::None, "C:\\distr\\orvsetup.exe");
    }
    void TearDown() override {
        Run.reset();
        // The flags outlive the start objects, so they are cleared or the next test would see this
        // test's session override and interactive flag.
        ProcessFlags() = {};
        ::unsetenv("DISPLAY");
    }

    test::TNoDisplay NoDisplay;
    test::TTestRoot Root;
    std::unique_ptr<TProgramRun> Run;
    // One front end serves every case of a test. The command-line test reads its Closed() state
    // afterwards.
    THeadlessFrontEnd FrontEnd{{}};
};

TEST_F(OrvSetupStartTest, WithoutAUserOrAWindowTheStartIsAutomaticAndHidden) {
    // One row per start: the arguments, whether DISPLAY is set, whether Run is given a window, and
    // the expected interactive flag, session override, automatic and hidden modes. For example,
    // "/SESSION=3" with a display is not interactive, overrides the session to 3, and is automatic
    // and hidden. "/SESSION=x" leaves the override at -1 because x is not a number.
    const struct {
        std::vector<std::string> Arguments;
        bool Display;
        bool Window;
        bool Interactive;
        int Session;
        bool Automatic;
        bool Hidden;
    } cases[] = {
        {{"/CHECK"}, false, true, false, -1, true, true},
        {{"/SESSION=x"}, false, true, false, -1, true, true},
        {{"/AUTO"}, true, true, true, -1, true, false},
        {{"/HIDE"}, true, true, true, -1, false, true},
        {{}, true, true, true, -1, false, false},
        {{"/SESSION=3"}, true, true, false, 3, true, true},
        // No window to show: the operation runs as in automatic mode.
        {{"/CD"}, true, false, true, -1, true, true},
    };
    for (const auto& c : cases) {
        if (c.Display)
            ::setenv("DISPLAY", ":0", 1);
        else
            ::unsetenv("DISPLAY");
        // The constructor sets the interactive flag, as the check right after it shows, so the
        // flags are cleared before each construction.
        ProcessFlags() = {};
        TOrvSetupStart start("C:\\distr\\orvsetup.exe", c.Arguments);
        EXPECT_EQ(ProcessFlags().Interactive, c.Interactive);
        // Run returns false in every one of these cases.
        EXPECT_EQ(start.Run(FrontEnd, c.Window), false);
        const std::string name = c.Arguments.empty() ? "-" : c.Arguments[0];
        EXPECT_EQ(start.Interactive(), c.Interactive) << name;
        EXPECT_EQ(ProcessFlags().SessionOverride, c.Session) << name;
        EXPECT_EQ(start.State().AutoMode, c.Automatic) << name;
        EXPECT_EQ(start.State().Hidden, c.Hidden) << name;
        EXPECT_EQ(start.State().StartDir, "C:\\distr\\");
        EXPECT_EQ(start.Engine().ProductName, "Test");
        EXPECT_FALSE(start.Engine().UpdateMode);
        // Only /CHECK and /CD name an operation, so only they ask to run the command line. Every
        // other start looks for an installation.
        EXPECT_EQ(start.StartMessage(), c.Arguments == std::vector<std::string>{"/CHECK"} ||
                                                c.Arguments == std::vector<std::string>{"/CD"}
                                            ? EStartMessage::RunCommandLine
                                            : EStartMessage::LookForInstallation)
            << name;
    }
}

TEST_F(OrvSetupStartTest, AFailedStartGoesToTheLogOnlyInAutomaticMode) {
    TOrvSetupStart automatic("C:\\distr\\orvsetup.exe",
                             {"/STARTUP=C:\\missing", "/LOG=C:\\auto.log"});
    // The missing start directory fails Run with EOrvError. With no window the failure goes to the
    // log as COMMON key 0, with a trailing backslash added to the path, and Complete=2.
    EXPECT_THROW(automatic.Run(FrontEnd, false), EOrvError);
    EXPECT_TRUE(automatic.FailureLogged());
    EXPECT_EQ(GetProfileString("C:\\auto.log", "COMMON", "0", ""),
              "Неправильно указан стартовый каталог (C:\\missing\\)");
    EXPECT_EQ(GetProfileString("C:\\auto.log", "COMMON", "Complete", ""), "2");

    // A description that cannot be read fails the start as well.
    Root.Write("drive_c/distr/Setup.ini", "[Products]\r\n");
    TOrvSetupStart broken("C:\\distr\\orvsetup.exe", {"/LOG=C:\\broken.log"});
    EXPECT_THROW(broken.Run(FrontEnd, false), EOrvError);
    EXPECT_EQ(GetProfileString("C:\\broken.log", "COMMON", "Complete", ""), "2");

    ::setenv("DISPLAY", ":0", 1);
    // With a display and a window the same failure is not logged, and the log file is never
    // created.
    TOrvSetupStart shown("C:\\distr\\orvsetup.exe", {"/STARTUP=C:\\missing", "/LOG=C:\\shown.log"});
    EXPECT_THROW(shown.Run(FrontEnd, true), EOrvError);
    EXPECT_FALSE(shown.FailureLogged());
    EXPECT_FALSE(std::filesystem::exists(Root.DriveC() / "shown.log"));
}

TEST_F(OrvSetupStartTest, TheCommandLinesOperationRunsOnceAndClosesAHiddenProgram) {
    TOrvSetupStart start("C:\\distr\\orvsetup.exe", {"/CHECK", "/LOG=C:\\setup.log"});
    start.Run(FrontEnd, false);
    // The distribution is no installation: the check fails, and the hidden program ends.
    EXPECT_FALSE(start.RunCommandLineOperation(FrontEnd));
    EXPECT_TRUE(FrontEnd.Closed());
    EXPECT_EQ(GetProfileString("C:\\setup.log", "COMMON", "Complete", ""), "2");
    EXPECT_EQ(start.State().Operation, opNone);
    // A marker is written into Complete so that a second run would show by overwriting it. It
    // stays, which proves the operation runs only once after Operation returns to opNone.
    WriteProfileString("C:\\setup.log", "COMMON", "Complete", "again?");
    EXPECT_FALSE(start.RunCommandLineOperation(FrontEnd));
    EXPECT_EQ(GetProfileString("C:\\setup.log", "COMMON", "Complete", ""), "again?");
}

} // namespace
} // namespace orv
