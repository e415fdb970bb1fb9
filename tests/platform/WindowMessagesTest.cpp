/*
 * Tests the emulated window messages: registered message numbers, finding a window by class and
 * title, posting and waiting, broadcasting to other processes, removal of windows whose program
 * died, and the permission check on the runtime directory. Each test runs in a fresh scratch
 * environment, so the window directory under runtime/orv/windows starts out empty. TTestChild
 * helpers stand in for separate programs that own windows or listen for broadcasts.
 */
#include "platform/windows/WindowMessages.h"

#include "platform/system/WinError.h"
#include "tests/support/ScratchEnvironment.h"
#include "tests/support/TestChild.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace orv {
namespace {

// Scratch points XDG_RUNTIME_DIR at a directory of this test alone; Error receives the code that a
// failed Register reports.
class WindowMessages : public ::testing::Test {
protected:
    test::TScratchEnvironment Scratch;
    int Error = 0;
};

TEST_F(WindowMessages, RegisteredNumbersFollowTheNameInEveryProcess) {
    const auto bar = RegisterWindowMessage("OrvBarUpdate");
    // Registered numbers fall in 0xC000..0xFFFF, and the same name in any letter case gives the
    // same number.
    EXPECT_GE(bar, 0xC000u);
    EXPECT_LE(bar, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessage("ORVBARUPDATE"), bar);
    EXPECT_NE(RegisterWindowMessage("OrvSetupProgressInfo"), bar);
}

TEST_F(WindowMessages, WindowIsFoundByTitleAndReceivesPostedMessages) {
    auto window = TMessageWindow::Register("TOrvAutoMainForm", "ОРВ Авто", Error);
    ASSERT_TRUE(window);
    // An empty class matches any class, and the title is compared without regard to case, Cyrillic
    // letters included.
    const auto found = FindWindow("", "орв авто");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, window->Handle());
    EXPECT_FALSE(FindWindow("TOther", "ОРВ Авто"));
    // Nothing has been posted yet, so Receive comes back empty.
    EXPECT_FALSE(window->Receive());

    EXPECT_TRUE(PostWindowMessage(*found, wm::User + 100, 0x1234, 0x8765));
    EXPECT_TRUE(PostRegisteredMessage(*found, "OrvSetupProgressInfo", 2, 55));
    // A registered number alone is refused: it travels by name.
    EXPECT_FALSE(PostWindowMessage(*found, RegisterWindowMessage("OrvBarUpdate"), 0, 0));

    // Messages come out in the order they were posted; the refused post above adds nothing to the
    // queue.
    const auto first = window->WaitMessage(1000);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Message, wm::User + 100);
    EXPECT_EQ(first->WParam, 0x1234);
    EXPECT_EQ(first->LParam, 0x8765);
    const auto second = window->WaitMessage(1000);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Message, RegisterWindowMessage("OrvSetupProgressInfo"));
    EXPECT_EQ(second->Name, "OrvSetupProgressInfo");
    EXPECT_EQ(second->LParam, 55);
}

TEST_F(WindowMessages, MalformedMessagesAreDropped) {
    auto window = TMessageWindow::Register("T", "Target", Error);
    ASSERT_TRUE(window);
    // The socket of a window is named after its handle, so the test can reach it directly.
    const auto socketPath =
        (Scratch.Path() / "runtime/orv/windows" / (std::to_string(window->Handle()) + ".sock"))
            .string();
    // A four-byte string and 40 bytes of 0xFF are sent as whole connections; neither is a valid
    // message.
    for (const std::string& junk : {std::string("ORVM"), std::string(40, '\xFF')}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socketPath.c_str());
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::send(fd, junk.data(), junk.size(), 0), static_cast<ssize_t>(junk.size()));
        ::close(fd);
    }
    // The window still delivers a valid message after the junk, which shows that the junk was
    // dropped and did not stop the window.
    EXPECT_TRUE(PostWindowMessage(window->Handle(), wm::Close, 0, 0));
    const auto message = window->WaitMessage(1000);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Message, wm::Close);
}

TEST_F(WindowMessages, BroadcastReachesEveryListeningProgram) {
    test::TTestChild first({"listen", "OrvBarUpdate"});
    test::TTestChild second({"listen", "OrvBarUpdate"});
    ASSERT_EQ(first.ReadLine(), "ready");
    ASSERT_EQ(second.ReadLine(), "ready");
    // The result is the number of windows reached: one for each listening child.
    EXPECT_EQ(BroadcastRegisteredMessage("OrvBarUpdate", 3, 4), 2);
    EXPECT_EQ(first.ReadLine(), "got 3 4");
    EXPECT_EQ(second.ReadLine(), "got 3 4");
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);
}

TEST_F(WindowMessages, WindowsOfDeadProgramsAreCleanedUp) {
    test::TTestChild child({"window", "Doomed"});
    ASSERT_EQ(child.ReadLine(), "ready");
    const auto doomed = FindWindow("", "Doomed");
    ASSERT_TRUE(doomed);
    // The child is killed instead of being asked to close, so its window entry has to be removed
    // without its help.
    child.Process().Process().Terminate();
    child.Wait();
    EXPECT_FALSE(FindWindow("", "Doomed"));
    EXPECT_FALSE(PostWindowMessage(*doomed, wm::Close, 0, 0));
    const auto dir = Scratch.Path() / "runtime/orv/windows";
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(WindowMessages, RuntimeDirectoryMustBePrivate) {
    {
        auto window = TMessageWindow::Register("T", "Private", Error);
        ASSERT_TRUE(window);
    }
    // The window was destroyed at the end of the block above, yet the directory keeps its private
    // mode.
    struct stat info {};
    const auto dir = Scratch.Path() / "runtime/orv";
    ASSERT_EQ(::stat(dir.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ::chmod(dir.c_str(), 0755);
    // Once the directory is opened to others, registration is refused with access denied.
    EXPECT_FALSE(TMessageWindow::Register("T", "Exposed", Error));
    EXPECT_EQ(Error, kErrorAccessDenied);
}

} // namespace
} // namespace orv
