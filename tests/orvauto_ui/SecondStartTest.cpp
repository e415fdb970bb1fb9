#include "orvauto/ProgramTitle.h"
#include "orvauto/start/ProgramStart.h"
#include "platform/processes/ChildProcess.h"
#include "platform/windows/WindowMessages.h"
#include "tests/support/TestRoot.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>

// Two real orvauto processes on one emulated machine and session: the second
// start finds the first, hands it the signal to show itself and ends; the
// first keeps running. (How the signalled window comes back is the window
// tests' part.)
namespace orv::test {
namespace {

constexpr int kDeadlineMs = 30000;

std::optional<TChildProcess> StartOrvAuto(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), ORV_ORVAUTO);
    int error = 0;
    return TChildProcess::Spawn({ORV_ORVAUTO, arguments, {}, false, -1, -1, -1}, error);
}

// The registered application windows of the program's title.
std::vector<TWindowInfo> ApplicationWindows() {
    std::vector<TWindowInfo> found;
    for (const TWindowInfo& window : EnumerateWindows())
        if (window.ClassName == kApplicationClass && window.Title == kProgramTitle)
            found.push_back(window);
    return found;
}

// Waits until the process has registered its application window; false when
// it ended first or the deadline passed.
bool AwaitApplicationWindow(const TChildProcess& process) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    while (std::chrono::steady_clock::now() < deadline && !process.Process().Ended()) {
        for (const TWindowInfo& window : ApplicationWindows())
            if (window.Pid == process.Pid())
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(SecondStart, FindsTheFirstSignalsItAndEndsWhileTheFirstStays) {
    TTestRoot root;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"/HIDE"}, std::vector<std::string>{}}) {
        SCOPED_TRACE(arguments.empty() ? "shown" : "hidden");
        auto first = StartOrvAuto(arguments);
        ASSERT_TRUE(first);
        ASSERT_TRUE(AwaitApplicationWindow(*first));

        auto second = StartOrvAuto({});
        ASSERT_TRUE(second);
        EXPECT_EQ(second->Wait(kDeadlineMs), std::optional<int>(0));

        // The second never opened a window of its own, and the first, having
        // taken the signal, still runs with its window.
        const std::vector<TWindowInfo> windows = ApplicationWindows();
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(windows.front().Pid, first->Pid());
        EXPECT_FALSE(first->Process().Ended());

        first->Process().Terminate();
        EXPECT_TRUE(first->Wait(kDeadlineMs));
    }
}

} // namespace
} // namespace orv::test
