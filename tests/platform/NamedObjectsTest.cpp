/*
 * Tests named events, mutexes and shared memory that several processes of one emulated machine
 * open by name. Each object is a file under /dev/shm named by TKernelObject::HostName, and a lock
 * file in the emulated root is taken by processes that open, create or close objects. Each test
 * gets a fresh scratch environment from the fixture. Child processes from TTestChild run a helper
 * command named by their first argument and report progress as lines, which the test reads before
 * it acts, so each step lands while the child is in a known state.
 */
#include "platform/machine/EmulatedRoot.h"
#include "platform/objects/KernelObject.h"
#include "platform/objects/NamedEvent.h"
#include "platform/objects/NamedMutex.h"
#include "platform/objects/SharedMemory.h"
#include "platform/system/WinError.h"
#include "tests/support/ScratchEnvironment.h"
#include "tests/support/TestChild.h"

#include <atomic>
#include <barrier>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orv {
namespace {

// Scratch gives every test its own machine; Error and Existed are the out-parameters that every
// Create and Open call below writes.
class NamedObjects : public ::testing::Test {
protected:
    test::TScratchEnvironment Scratch;
    int Error = 0;
    bool Existed = false;
};

TEST_F(NamedObjects, EventsSignalAnotherProcess) {
    auto event = TNamedEvent::Create("Global\\TestAutoEvent", false, false,
                                     EObjectAccess::CurrentUser, Error, Existed);
    ASSERT_TRUE(event);
    EXPECT_FALSE(Existed);
    // The child waits on the event for at most 5000 ms; the test sets the event only after reading
    // "ready", so the signal is sent while the child is there to take it.
    test::TTestChild waiter({"event-wait", "Global\\TestAutoEvent", "5000"});
    ASSERT_EQ(waiter.ReadLine(), "ready");
    event->Set();
    // Exit status 0 is the child's report that the wait succeeded.
    EXPECT_EQ(waiter.Wait(), 0);
    // The waiter took the signal; an auto-reset event is clear again.
    EXPECT_FALSE(event->Wait(0));

    // The signal now comes from another process: the first wait takes it, and because the event
    // resets itself the 50 ms wait after it times out.
    test::TTestChild setter({"event-set", "Global\\TestAutoEvent"});
    EXPECT_EQ(setter.Wait(), 0);
    EXPECT_TRUE(event->Wait(2000));
    EXPECT_FALSE(event->Wait(50));
}

TEST_F(NamedObjects, ManualEventStaysSetUntilReset) {
    // The event is created already set, so both zero-time waits succeed; a wait does not clear a
    // manual event.
    auto event =
        TNamedEvent::Create("Manual", true, true, EObjectAccess::CurrentUser, Error, Existed);
    ASSERT_TRUE(event);
    EXPECT_TRUE(event->Wait(0));
    EXPECT_TRUE(event->Wait(0));
    // A second creation opens the same event and keeps its state.
    auto again = TNamedEvent::Create("Local\\Manual", false, false, EObjectAccess::CurrentUser,
                                     Error, Existed);
    ASSERT_TRUE(again);
    EXPECT_TRUE(Existed);
    // The reset goes through the second handle and is seen through the first.
    again->Reset();
    EXPECT_FALSE(event->Wait(20));
}

TEST_F(NamedObjects, ObjectsLiveAsLongAsSomebodyHoldsThem) {
    // An unknown name fails with kErrorFileNotFound, while a name held by an event but opened as a
    // mutex fails with kErrorInvalidHandle.
    EXPECT_FALSE(TNamedEvent::Open("Nobody", Error));
    EXPECT_EQ(Error, kErrorFileNotFound);
    {
        auto event =
            TNamedEvent::Create("Held", false, false, EObjectAccess::CurrentUser, Error, Existed);
        ASSERT_TRUE(event);
        EXPECT_TRUE(TNamedEvent::Open("Held", Error));
        // A name belongs to one kind of object.
        EXPECT_FALSE(TNamedMutex::Open("Held", Error));
        EXPECT_EQ(Error, kErrorInvalidHandle);
    }
    // The scope closed the last handle, so the name is gone.
    EXPECT_FALSE(TNamedEvent::Open("Held", Error));

    // An object whose only holder was killed is gone as well.
    test::TTestChild holder({"event-create", "Left"});
    ASSERT_EQ(holder.ReadLine(), "ready");
    EXPECT_TRUE(TNamedEvent::Open("Left", Error));
    // The child never closes its handle; the object must still disappear once the killed process
    // no longer holds it.
    holder.Process().Process().Terminate();
    holder.Wait();
    EXPECT_FALSE(TNamedEvent::Open("Left", Error));
    EXPECT_EQ(Error, kErrorFileNotFound);
}

// Two threads play two programs. The first barrier releases both into Create at the same moment,
// and the second keeps both handles alive until both threads have checked them; the handles then
// close at the end of the round, so every round starts with no object.
TEST_F(NamedObjects, ANewObjectIsCompleteBeforeAnybodyElseOpensIt) {
    // Two programs create the same objects at the same moment, over and over.
    std::atomic<int> incomplete{0};
    std::barrier together(2);
    const auto program = [&] {
        for (int round = 0; round < 2000; ++round) {
            together.arrive_and_wait();
            int error = 0;
            bool existed = false;
            auto event = TNamedEvent::Create("Together", true, true, EObjectAccess::CurrentUser,
                                             error, existed);
            auto mutex = TNamedMutex::Create("TogetherLock", true, EObjectAccess::CurrentUser,
                                             error, existed);
            // A set manual event stays set; a mutex owned by its creator is nobody else's.
            incomplete += !event || !event->Wait(0) ? 1 : 0;
            // Existed is the mutex's: a thread that found the mutex already there must not get it,
            // because the other thread created it owned; a zero-time acquire that does anything
            // but time out counts as incomplete.
            incomplete += !mutex || (existed && mutex->Acquire(0) != EAcquireResult::TimedOut);
            together.arrive_and_wait();
        }
    };
    std::thread first(program);
    std::thread second(program);
    first.join();
    second.join();
    EXPECT_EQ(incomplete.load(), 0);
}

// The main thread holds the lock exclusively while another thread drops the last handle to the
// event. The test polls /proc/locks every millisecond, for up to 30 s, until a waiting request on
// the lock file shows up. The object file must still exist at that point and must be gone once the
// lock is released and the closer has finished.
TEST_F(NamedObjects, ClosingTheLastHandleWaitsForOthersOpeningTheName) {
    auto event =
        TNamedEvent::Create("Closing", false, false, EObjectAccess::CurrentUser, Error, Existed);
    ASSERT_TRUE(event);
    const std::string object = "/dev/shm/" + TKernelObject::HostName("Closing");
    // Another process opening or creating objects of this machine holds this lock.
    const std::string lockFile = (EmulatedRootDir() / ".kernel-objects.lock").string();
    TFileDescriptor lock(::open(lockFile.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(lock.Valid());
    ASSERT_EQ(::flock(lock.Get(), LOCK_EX), 0);
    std::thread closer([&event] { event.reset(); });
    // The kernel lists a lock request that waits with "->" in /proc/locks.
    struct stat info {};
    ASSERT_EQ(::stat(lockFile.c_str(), &info), 0);
    // The colon and trailing space bound the inode number, so its digits cannot match inside a
    // longer number in a line of /proc/locks.
    const std::string inode = ":" + std::to_string(info.st_ino) + " ";
    const auto closerWaits = [&inode] {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);) {
            if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos)
                return true;
        }
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool waited = closerWaits();
    while (!waited && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        waited = closerWaits();
    }
    EXPECT_TRUE(waited) << "closing never waited for the lock";
    EXPECT_TRUE(std::filesystem::exists(object));
    ::flock(lock.Get(), LOCK_UN);
    closer.join();
    EXPECT_FALSE(std::filesystem::exists(object));
}

TEST_F(NamedObjects, MutexOfAKilledOwnerIsHandedOverAsAbandoned) {
    // AllLocalUsers lets the child open the mutex; while the child holds it, a 100 ms acquire
    // times out.
    auto mutex = TNamedMutex::Create("Global\\TestLock", false, EObjectAccess::AllLocalUsers, Error,
                                     Existed);
    ASSERT_TRUE(mutex);
    test::TTestChild owner({"mutex-hold", "Global\\TestLock"});
    ASSERT_EQ(owner.ReadLine(), "held");
    EXPECT_EQ(mutex->Acquire(100), EAcquireResult::TimedOut);
    owner.Process().Process().Terminate();
    // Killing the owner hands the mutex to the waiter with Abandoned, and the waiter then owns it
    // once.
    EXPECT_EQ(mutex->Acquire(5000), EAcquireResult::Abandoned);
    // Owned now: acquiring again nests, as a Windows mutex does.
    EXPECT_EQ(mutex->Acquire(0), EAcquireResult::Acquired);
    // Two releases match the abandoned hand-over and the nested acquire; a third fails because
    // this thread no longer owns the mutex.
    EXPECT_TRUE(mutex->Release());
    EXPECT_TRUE(mutex->Release());
    EXPECT_FALSE(mutex->Release());
}

TEST_F(NamedObjects, MutexIsReleasedForOthersWhenItsHandleCloses) {
    // Created owned by this thread.
    auto first = TNamedMutex::Create("Handover", true, EObjectAccess::CurrentUser, Error, Existed);
    ASSERT_TRUE(first);
    // Keeps the object after the child is gone, so that its close removes it.
    const auto keeper = TNamedMutex::Open("Handover", Error);
    {
        // Opening and closing a handle that does not own the mutex must not release it.
        auto second = TNamedMutex::Open("Handover", Error);
        ASSERT_TRUE(second);
    }
    test::TTestChild other({"mutex-hold", "Handover"});
    // An empty line after 1000 ms shows the child is still blocked; closing the owner's handle is
    // what lets it print "held".
    EXPECT_EQ(other.ReadLine(1000), "");
    first.reset();
    EXPECT_EQ(other.ReadLine(), "held");
}

TEST_F(NamedObjects, SharedMemoryIsSharedAndKeepsItsSize) {
    // 65536 bytes are created and written, then read back through a separate Open that sees the
    // same size and bytes.
    auto buffer =
        TSharedMemory::Create("Global\\Buffer", 65536, EObjectAccess::CurrentUser, Error, Existed);
    ASSERT_TRUE(buffer);
    EXPECT_TRUE(buffer->Created());
    EXPECT_EQ(buffer->Size(), 65536u);
    std::memcpy(buffer->Data(), "RunOrvSetup", 11);

    auto reader = TSharedMemory::Open("Global\\Buffer", false, Error);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Size(), 65536u);
    EXPECT_EQ(std::memcmp(reader->Data(), "RunOrvSetup", 11), 0);
    // Creating an existing name with a larger size returns the existing object: Existed is true
    // and the size stays 65536.
    auto larger =
        TSharedMemory::Create("Global\\Buffer", 100000, EObjectAccess::CurrentUser, Error, Existed);
    ASSERT_TRUE(larger);
    EXPECT_TRUE(Existed);
    EXPECT_EQ(larger->Size(), 65536u);
    // Only the local name space of this user holds the plain name.
    EXPECT_FALSE(TSharedMemory::Open("Buffer", false, Error));
}

TEST_F(NamedObjects, AccessFollowsTheRequestAndTheMachine) {
    // CurrentUser makes the object file mode 0600 and AllLocalUsers makes it 0666.
    auto own = TSharedMemory::Create("Own", 16, EObjectAccess::CurrentUser, Error, Existed);
    auto all =
        TSharedMemory::Create("Global\\All", 16, EObjectAccess::AllLocalUsers, Error, Existed);
    ASSERT_TRUE(own && all);
    struct stat info {};
    ASSERT_EQ(::stat(("/dev/shm/" + TKernelObject::HostName("Own")).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(("/dev/shm/" + TKernelObject::HostName("Global\\All")).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666u);

    // Another emulated machine has its own objects.
    test::TScratchEnvironment otherMachine;
    // While otherMachine exists, the Global name made on the first machine is not found.
    EXPECT_FALSE(TSharedMemory::Open("Global\\All", false, Error));
}

TEST_F(NamedObjects, AMachineFirstMadeForAnObjectIsTheUsersAlone) {
    // ORV_ROOT points at a directory that does not exist yet; creating the first object makes it,
    // with mode 0700.
    const auto root = Scratch.Path() / "new" / "machine";
    ::setenv("ORV_ROOT", root.c_str(), 1);
    ASSERT_TRUE(
        TNamedEvent::Create("First", false, false, EObjectAccess::CurrentUser, Error, Existed));
    struct stat info {};
    ASSERT_EQ(::stat(root.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Without root the test cannot give a file to another user, so it is skipped. The object is made
// world-writable and handed to another user id; creating it again as CurrentUser and opening it
// under its Local name must both refuse it with kErrorAccessDenied instead of using it.
TEST_F(NamedObjects, AnotherUsersFileUnderALocalNameIsNoObjectOfOurs) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    // Another user put a file of the right form under our local name.
    auto planted =
        TSharedMemory::Create("Orders", 16, EObjectAccess::AllLocalUsers, Error, Existed);
    ASSERT_TRUE(planted);
    ASSERT_EQ(::chown(("/dev/shm/" + TKernelObject::HostName("Orders")).c_str(), 65534, 65534), 0);
    EXPECT_FALSE(TSharedMemory::Create("Orders", 16, EObjectAccess::CurrentUser, Error, Existed));
    EXPECT_EQ(Error, kErrorAccessDenied);
    EXPECT_FALSE(TSharedMemory::Open("Local\\Orders", true, Error));
    EXPECT_EQ(Error, kErrorAccessDenied);
}

TEST_F(NamedObjects, AnObjectFileClaimingMoreThanItHoldsIsNeverMapped) {
    // Anybody may plant a file under a "Global\" name and hold it open; its
    // header's payload size is the planter's word, not the file's length.
    const std::string path = "/dev/shm/" + TKernelObject::HostName("Global\\Planted");
    // Each claimed payload size is written into a hand-made header of a file only 64 bytes long;
    // whatever the size, Open must fail with kErrorInvalidHandle and Create must fail.
    for (const std::uint64_t claimed :
         {~std::uint64_t{0} - 31, ~std::uint64_t{0}, std::uint64_t{1}}) {
        SCOPED_TRACE(claimed);
        // O_EXCL makes sure this loop made the file itself; the unlink at the end of each pass
        // lets the next pass create it again.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_SH), 0);
        struct {
            std::uint32_t Magic = 0x4F56524F;
            std::uint32_t Kind = 3;
            std::uint64_t Size;
        } header{.Size = claimed};
        ASSERT_EQ(::pwrite(fd, &header, sizeof header, 0), static_cast<ssize_t>(sizeof header));
        ASSERT_EQ(::ftruncate(fd, 64), 0);

        EXPECT_FALSE(TSharedMemory::Open("Global\\Planted", false, Error));
        EXPECT_EQ(Error, kErrorInvalidHandle);
        EXPECT_FALSE(TSharedMemory::Create("Global\\Planted", 16, EObjectAccess::CurrentUser, Error,
                                           Existed));
        ::close(fd);
        ::unlink(path.c_str());
    }
}

} // namespace
} // namespace orv
