/*
 * Runs TOrvRenewClient against a test service child that follows a script of steps and prints what
 * it received. Each exchange runs on a detached thread through Start and is collected through
 * Finish, which ends the whole program if the client is still waiting after kDeadline. The tests
 * cover progress calls, the outcomes the end of an exchange gives, file copies, the lock that
 * keeps two clients apart, a dying service, a damaged buffer and an absent service.
 */
#include "installer/app/channel/OrvRenewClient.h"

#include "foundation/core/Errors.h"
#include "foundation/run/ProgramRun.h"
#include "platform/machine/PathMapping.h"
#include "tests/support/TestChild.h"
#include "tests/support/TestRoot.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orv {
namespace {

using namespace std::chrono_literals;

// Generous: an exchange takes milliseconds, even under the sanitizers.
constexpr auto kDeadline = 30s;

// Runs an exchange on a thread of its own, so that a client that waits
// forever fails the test instead of hanging the suite.
std::future<TRenewOutcome> Start(std::function<TRenewOutcome()> exchange) {
    // Shared so that the detached thread keeps the task alive after Start has returned.
    auto task = std::make_shared<std::packaged_task<TRenewOutcome()>>(std::move(exchange));
    auto outcome = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    return outcome;
}

TRenewOutcome Finish(std::future<TRenewOutcome>& outcome) {
    if (outcome.wait_for(kDeadline) != std::future_status::ready) {
        ADD_FAILURE() << "the client still waits";
        std::fflush(stdout);
        // _Exit ends at once without unwinding; returning instead would destroy objects on the
        // test's stack, such as the client, that the thread may still use.
        std::_Exit(1);
    }
    return outcome.get();
}

class RenewExchange : public ::testing::Test {
protected:
    // The service, running `steps`, ready once it has made the objects.
    std::unique_ptr<test::TTestChild> StartService(std::vector<std::string> steps, int input = -1) {
        auto service =
            std::make_unique<test::TTestChild>(std::move(steps), input, -1, ORV_RENEW_TEST_SERVICE);
        // Waiting for "ready" ensures the service's objects exist before the client tries to open
        // them.
        EXPECT_EQ(service->ReadLine(), "ready");
        return service;
    }

    TRenewOutcome Run(TOrvRenewClient& client, std::string commandLine = "/AUTO /RNW") {
        auto outcome = Start([&client, commandLine] {
            // Each progress call is recorded as a kind and value pair for the test to compare.
            return client.RunSetup("C:\\ORV\\orvsetup.exe", commandLine, [](int kind, int value) {
                Progress().emplace_back(kind, value);
            });
        });
        return Finish(outcome);
    }

    // A function-local static because the progress handler captures nothing; SetUp clears it
    // before each test.
    static std::vector<std::pair<int, int>>& Progress() {
        static std::vector<std::pair<int, int>> calls;
        return calls;
    }

    void SetUp() override { Progress().clear(); }

    test::TTestRoot Root;
};

TEST_F(RenewExchange, ProgressReachesTheHandlerUntilTheResult) {
    const auto service =
        StartService({"request", "progress:1,0", "progress:3,200", "progress:2,57", "progress:5,2",
                      "send:Progress:x,y", "ack", "send:Progress:12", "ack", "result:Success"});
    TOrvRenewClient client;
    // The quoted Cyrillic directory checks that the command line reaches the service unchanged,
    // after the path and a bar.
    const TRenewOutcome outcome = Run(client, "/AUTO /RNW /TARGETDIR=\"C:\\Программы\"");
    EXPECT_TRUE(outcome.Success);
    EXPECT_EQ(outcome.Text, "");
    EXPECT_EQ(service->ReadLine(),
              "request C:\\ORV\\orvsetup.exe|/AUTO /RNW /TARGETDIR=\"C:\\Программы\"");
    // A parameter without a comma is acknowledged without a call.
    EXPECT_EQ(Progress(),
              (std::vector<std::pair<int, int>>{{1, 0}, {3, 200}, {2, 57}, {5, 2}, {0, 0}}));
    EXPECT_EQ(service->ReadLine(), "done");
}

TEST_F(RenewExchange, TheEndOfAnExchangeDecidesItsOutcome) {
    struct TCase {
        std::string Step;
        bool Success;
        std::string Text;
    };
    // Only the exact "Success" succeeds; an error carries its text, and an unknown command is
    // reported with its name and parameters.
    const TCase cases[] = {
        {"result:Success", true, ""},
        {"result:success", false, ""},
        {"result:Failed", false, ""},
        {"error:Нет места на диске", false, "Нет места на диске"},
        {"send:Restart:now", false, "Неизвестная команда: Restart, параметры: now"},
    };
    for (const TCase& item : cases) {
        const auto service = StartService({"request", item.Step});
        TOrvRenewClient client;
        const TRenewOutcome outcome = Run(client);
        EXPECT_EQ(outcome.Success, item.Success) << item.Step;
        EXPECT_EQ(outcome.Text, item.Text) << item.Step;
        EXPECT_EQ(service->ReadLine(), "request C:\\ORV\\orvsetup.exe|/AUTO /RNW");
        // Each case reads "done" before the next case starts a new service.
        EXPECT_EQ(service->ReadLine(), "done");
    }
}

TEST_F(RenewExchange, CopyFileIsAnsweredWithTheCopyOrNothing) {
    // A program run provides the private temporary directory that copies are placed in.
    const TProgramRun run(ESettingsChoice::None);
    // The service's path C:\Share\program.lst refers to this file under drive_c.
    Root.Write("drive_c/Share/program.lst", "list");
    const auto service = StartService({"request", "copy:C:\\Share\\program.lst",
                                       "copy:C:\\Share\\missing.lst", "result:Success"});
    TOrvRenewClient client;
    EXPECT_TRUE(Run(client).Success);
    EXPECT_EQ(service->ReadLine(), "request C:\\ORV\\orvsetup.exe|/AUTO /RNW");
    const std::string copy = ProgramTempPath() + "program.lst";
    EXPECT_EQ(service->ReadLine(), "copied " + copy);
    // A missing file is answered with an empty path.
    EXPECT_EQ(service->ReadLine(), "copied ");
    std::ifstream file(HostPath(copy), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "list");
}

TEST_F(RenewExchange, TheLockLetsOneClientAtATimeUseTheBuffer) {
    int fds[2];
    // The pipe lets the test end the service's hold step by writing to it.
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    TFileDescriptor readEnd(fds[0]), writeEnd(fds[1]);
    const auto service =
        StartService({"request", "hold", "buffer", "result:Success", "request", "result:Success"},
                     readEnd.Get());
    auto first = Start([] {
        TOrvRenewClient client;
        return client.RunSetup("C:\\ORV\\orvsetup.exe", "/FIRST", {});
    });
    EXPECT_EQ(service->ReadLine(), "request C:\\ORV\\orvsetup.exe|/FIRST");
    EXPECT_EQ(service->ReadLine(), "holding");
    auto second = Start([] {
        TOrvRenewClient client;
        return client.RunSetup("C:\\ORV\\orvsetup.exe", "/SECOND", {});
    });
    // While the first exchange runs, the second request stays out of the buffer.
    EXPECT_EQ(second.wait_for(300ms), std::future_status::timeout);
    // The service reads "go" from the pipe and ends its hold, which lets the first exchange
    // finish.
    ASSERT_EQ(::write(writeEnd.Get(), "go\n", 3), 3);
    EXPECT_EQ(service->ReadLine(), "buffer RunOrvSetup");
    EXPECT_EQ(service->ReadLine(), "request C:\\ORV\\orvsetup.exe|/SECOND");
    EXPECT_TRUE(Finish(first).Success);
    EXPECT_TRUE(Finish(second).Success);
}

TEST_F(RenewExchange, AServiceThatDiesEndsTheExchangeWithAnError) {
    const auto service = StartService({"request", "progress:2,10", "stop"});
    TOrvRenewClient client;
    auto outcome =
        Start([&client] { return client.RunSetup("C:\\ORV\\orvsetup.exe", "/AUTO /RNW", {}); });
    EXPECT_EQ(service->ReadLine(), "request C:\\ORV\\orvsetup.exe|/AUTO /RNW");
    EXPECT_EQ(service->ReadLine(), "stopped");
    // The service stopped after a progress step without sending a result; killing it must end the
    // client's wait.
    ASSERT_EQ(::kill(service->Pid(), SIGKILL), 0);
    const TRenewOutcome result = Finish(outcome);
    EXPECT_FALSE(result.Success);
    EXPECT_NE(result.Text.find("OrvRenewService"), std::string::npos) << result.Text;
}

TEST_F(RenewExchange, ADamagedBufferIsAReadErrorAndFreesTheLock) {
    const auto service = StartService({"request", "damage", "request", "result:Success"});
    TOrvRenewClient client;
    // The damage step spoils the buffer; the read error must still release the lock, as the
    // following successful exchange shows.
    EXPECT_THROW(Run(client), EReadError);
    EXPECT_TRUE(Run(client).Success);
}

TEST_F(RenewExchange, WithoutTheServiceNothingIsHandedOver) {
    EXPECT_FALSE(OrvRenewServicePresent());
    // Making a client without the service's buffer raises EAbort.
    EXPECT_THROW(TOrvRenewClient(), EAbort);
}

} // namespace
} // namespace orv
