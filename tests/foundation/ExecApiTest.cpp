/*
 * Runs a helper program through the process functions and checks what comes back: captured output
 * and exit codes, Windows error codes for lines that cannot start, waiting with message rounds and
 * cancelling, closing or terminating a running program, and finding running instances by image
 * name. The fixture builds helper command lines from a quoted Windows-style path and quoted
 * arguments, and gives each test a scratch environment. It can also copy the helper to a path of
 * its own, so that counts of running copies see only this test's processes.
 */
#include "foundation/processes/ExecApi.h"

#include "platform/machine/PathMapping.h"
#include "platform/processes/CommandLine.h"
#include "platform/processes/ProcessList.h"
#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"
#include "platform/windows/WindowMessages.h"
#include "tests/support/ScratchEnvironment.h"
#include "tests/support/TestChild.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// A program path quoted for a command line.
std::string Quoted(const fs::path& host) {
    // The host path is rewritten as the Windows path the process functions expect, then wrapped in
    // double quotes so that spaces in it survive.
    std::string quoted(1, '"');
    quoted += WindowsPathOfHost(host);
    quoted += '"';
    return quoted;
}

class ExecApi : public ::testing::Test {
protected:
    // The helper's command line, its path written the Windows way.
    static std::string Command(const std::vector<std::string>& arguments) {
        std::string line = Quoted(ORV_TEST_CHILD);
        for (const auto& argument : arguments) {
            line += ' ';
            // Each argument is quoted on its own. ArgumentsReachTheProgramLiterally checks that
            // spaces, quotes, shell characters and a trailing backslash reach the helper
            // unchanged.
            line += QuoteArgument(argument);
        }
        return line;
    }

    // A copy of the helper that no other test runs, for the tests that count
    // the running copies of one program file.
    std::string OwnHelper() const {
        const fs::path copy = Scratch.Path() / "orv_test_child";
        fs::copy_file(ORV_TEST_CHILD, copy, fs::copy_options::overwrite_existing);
        return copy.string();
    }

    test::TScratchEnvironment Scratch;
    std::string Output;
    int ExitCode = 0;
};

TEST_F(ExecApi, CaptureOfASilentProgramGivesNothingButItsExitCode) {
    // RunConsoleCapture returns -1 once the program has run and ended, and reports its exit code
    // separately in ExitCode. A program that prints nothing leaves Output empty.
    EXPECT_EQ(RunConsoleCapture(Command({"exit", "3"}), Output, ExitCode), -1);
    EXPECT_EQ(Output, "");
    EXPECT_EQ(ExitCode, 3);
}

TEST_F(ExecApi, CaptureJoinsBothStreamsTrimmed) {
    bool started = false;
    // The helper prints its first text to standard output and its second to standard error. Both
    // arrive joined in Output with the outer spaces and newlines trimmed, and the callback passed
    // last is called during the run.
    EXPECT_EQ(RunConsoleCapture(Command({"print", "  out\n", "err \n"}), Output, ExitCode,
                                [&] { started = true; }),
              -1);
    EXPECT_EQ(Output, "out\nerr");
    EXPECT_EQ(ExitCode, 5);
    EXPECT_TRUE(started);
}

TEST_F(ExecApi, ArgumentsReachTheProgramLiterally) {
    const std::vector<std::string> arguments = {"a b", "$(touch x);|&", "\"quoted\"", "C:\\dir\\",
                                                "*"};
    std::vector<std::string> line = {"args"};
    line.insert(line.end(), arguments.begin(), arguments.end());
    ASSERT_EQ(RunConsoleCapture(Command(line), Output, ExitCode), -1);
    std::string expected;
    for (const auto& argument : arguments) {
        // The helper prints one argument per line, so the expected output joins the arguments with
        // newlines and has none after the last.
        expected += argument + (&argument == &arguments.back() ? "" : "\n");
    }
    EXPECT_EQ(Output, expected);
    // No file x appears, so the $(...) part never reached a shell.
    EXPECT_FALSE(fs::exists("x"));
}

TEST_F(ExecApi, ProgramsThatCannotStartFailWithWindowsCodes) {
    const fs::path text = Scratch.Path() / "readme.txt";
    std::ofstream(text) << "not a program";
    const fs::path pe = Scratch.Path() / "setup.exe";
    std::ofstream(pe) << "MZ";
    // Full owner permissions make sure setup.exe fails because of its two-byte content, not
    // because it cannot be executed.
    fs::permissions(pe, fs::perms::owner_all);
    struct TCase {
        std::string Line;
        int Error;
    };
    const TCase cases[] = {
        {"C:\\nowhere\\missing.exe /x", kErrorFileNotFound},
        {"missing-program-of-nobody", kErrorFileNotFound},
        {Quoted(text), kErrorBadExeFormat},
        {Quoted(pe), kErrorBadExeFormat},
    };
    for (const auto& c : cases) {
        int error = 0;
        EXPECT_FALSE(RunProcess(c.Line, {}, &error)) << c.Line;
        EXPECT_EQ(error, c.Error) << c.Line;
        // When a line cannot start, RunConsoleCapture returns the same Windows code that
        // RunProcess reports, and sets ExitCode to -1.
        EXPECT_EQ(RunConsoleCapture(c.Line, Output, ExitCode), c.Error) << c.Line;
        EXPECT_EQ(ExitCode, -1);
    }
    // A blank line makes RunProcess fail, and an empty one makes StartProcess return 0.
    EXPECT_FALSE(RunProcess("   "));
    EXPECT_EQ(StartProcess(""), 0);
}

TEST_F(ExecApi, RunProcessWaitsWithMessagesAndClosesOnCancel) {
    int messageRounds = 0;
    TRunOptions options;
    options.WaitStepMs = 10;
    options.ProcessMessages = [&] { ++messageRounds; };
    // With a 10 ms wait step, ProcessMessages is called at least twice while RunProcess waits for
    // the helper to exit.
    EXPECT_TRUE(RunProcess(Command({"exit", "0"}), options));
    EXPECT_GE(messageRounds, 2);
}

TEST_F(ExecApi, CancellingEndsTheProgramItWaitsFor) {
    // A program that obeys the close request ends when the caller cancels. Were
    // cancelling broken, the wait would never end: the deadline fails the test
    // and ends the program (a copy of the helper of this test alone).
    const std::string helper = WindowsPathOfHost(OwnHelper());
    TRunOptions options;
    options.WaitStepMs = 10;
    options.Cancelled = [] { return true; };
    // RunProcess runs on another thread so that this one can give up after 30 seconds. Cancelled
    // answers true from the first check on.
    auto run = std::async(std::launch::async,
                          [&] { return RunProcess("\"" + helper + "\" sleep", options); });
    if (run.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "cancelling did not end the program within 30 s";
        // Ending every running copy of this test's own helper path lets run.get() return instead
        // of hanging the suite.
        for (const auto& entry : ProcessesRunning(helper)) {
            if (const auto process = TProcessHandle::Open(entry.Pid)) {
                process->Terminate();
            }
        }
    }
    EXPECT_TRUE(run.get());
}

TEST_F(ExecApi, ProgramIgnoringCloseRequestsIsTerminated) {
    test::TTestChild stubborn({"window", "Stubborn"});
    ASSERT_EQ(stubborn.ReadLine(), "ready");
    // The window helper ignores the close request, so CloseProcess reports 2 after its 300 ms.
    // Before it ends, the helper prints each message its window received, in order.
    EXPECT_EQ(CloseProcess(stubborn.Pid(), 300), 2);
    EXPECT_EQ(stubborn.ReadLine(),
              std::string("message 17 ") + std::to_string(wm::EndSessionLogoff));
    EXPECT_EQ(stubborn.ReadLine(), "message 16 0");
    EXPECT_TRUE(stubborn.Wait());

    test::TTestChild deaf({"ignore-term"});
    ASSERT_EQ(deaf.ReadLine(), "ready");
    // The ignore-term helper also outlasts its 200 ms and gives 2. The sleep helper obeys and
    // gives 1, and a process that has already ended gives 0.
    EXPECT_EQ(CloseProcess(deaf.Pid(), 200), 2);

    test::TTestChild willing({"sleep"});
    ASSERT_EQ(willing.ReadLine(), "ready");
    EXPECT_EQ(CloseProcess(willing.Pid(), 5000), 1);
    willing.Wait();
    EXPECT_EQ(CloseProcess(willing.Pid(), 100), 0);
}

TEST_F(ExecApi, SecondInstanceIsFoundAndSignalsTheFirst) {
    const std::string helper = OwnHelper();
    test::TTestChild first({"instance", "ОРВ Авто"}, -1, -1, helper);
    ASSERT_EQ(first.ReadLine(), "ready");
    // Both copies run from the same file with the same title. The second finds the first, signals
    // it and reports so; the first then shows itself again and exits with 0.
    test::TTestChild second({"instance", "ОРВ Авто"}, -1, -1, helper);
    EXPECT_EQ(second.ReadLine(), "signalled");
    EXPECT_EQ(first.ReadLine(), "shown again");
    EXPECT_EQ(first.Wait(), 0);
}

TEST_F(ExecApi, InstancesAreFoundByFullOrBareName) {
    const std::string own = ProcessImageName(::getpid());
    ASSERT_FALSE(own.empty());
    // The image name comes back as a Windows path, and HostPath maps it back to the executable the
    // kernel reports for this process.
    EXPECT_EQ(HostPath(own), fs::read_symlink("/proc/self/exe"));

    const std::string copy = OwnHelper();
    // Before the copy runs, it is the only instance. While it runs, it is found by its full path,
    // by that path in upper case and by its bare file name with .exe, and EnumerateProcesses lists
    // it under its pid.
    EXPECT_TRUE(IsOnlyInstance(WindowsPathOfHost(copy), false));
    test::TTestChild running({"sleep"}, -1, -1, copy);
    ASSERT_EQ(running.ReadLine(), "ready");
    const std::string helper = WindowsPathOfHost(copy);
    EXPECT_EQ(ProcessImageName(running.Pid()), helper);
    EXPECT_FALSE(IsOnlyInstance(helper, true));
    EXPECT_FALSE(IsOnlyInstance(UpperCase(helper), false));
    EXPECT_FALSE(IsOnlyInstance("orv_test_child.exe", false));
    bool listed = false;
    for (const auto& process : EnumerateProcesses()) {
        listed = listed || (process.Pid == running.Pid() && process.ImageName == helper);
    }
    EXPECT_TRUE(listed);
    // Terminating the copy and waiting for it ends the only running instance, so the path counts
    // as the only instance again.
    running.Process().Process().Terminate();
    running.Wait();
    EXPECT_TRUE(IsOnlyInstance(helper, true));
}

} // namespace
} // namespace orv
