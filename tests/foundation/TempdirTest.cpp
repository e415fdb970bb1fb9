/*
 * Checks private temporary directories and the clean-up of stale ones in the temp folder. A
 * TTempDirectory or TLockDirectory holds a workfile.lck inside its directory for as long as it
 * lives. ClearDirectory removes directories whose names match its patterns and that no live lock
 * holds, and it guards itself with cleardir.lck so only one process cleans at a time. A lock that
 * cannot be created is shown through MessageBoxServices and can end the program; TShownMessages
 * and the death tests capture those messages. ProgramRunTest repeats the checks with child
 * processes started through TTestChild.
 */
#include "foundation/run/Tempdir.h"

#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/processes/WinTools.h"
#include "foundation/run/ProgramRun.h"
#include "platform/files/Files.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/machine/PathMapping.h"
#include "platform/system/MachineNames.h"
#include "platform/system/WinError.h"
#include "platform/text/CodePage1251.h"
#include "platform/text/Wildcard.h"
#include "tests/support/TestChild.h"
#include "tests/support/TestRoot.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

class TempdirTest : public ::testing::Test {
protected:
    // Each test runs on a fresh emulated root, with Base set to the temp folder, which ends in a
    // backslash.
    void SetUp() override {
        EmulatedRoot();
        Base = GetTempDir();
    }

    fs::path Host(std::string_view path) const { return HostPath(path); }
    // A directory of the clean-up's kind with some content, as a crashed
    // program leaves it.
    std::string MakeStale(const std::string& name) const {
        // Builds the directory through host paths, so the files are made directly rather than
        // through the code under test.
        const fs::path dir = Host(Base) / name;
        fs::create_directories(dir / "sub");
        std::ofstream(dir / "workfile.lck");
        std::ofstream(dir / "data.tmp") << "x";
        std::ofstream(dir / "sub" / "deep.tmp") << "y";
        // The returned path has no trailing backslash, so callers add one before appending file
        // names.
        return Base + name;
    }

    test::TTestRoot Root;
    std::string Base;
};

// The messages a program shows, caught instead of shown.
class TShownMessages {
public:
    // Marks the process interactive and routes each presented message into Shown as
    // "caption|text", answering 1.
    TShownMessages() {
        ProcessFlags().Interactive = true;
        MessageBoxServices().Present = [this](const TMessageBoxRequest& request) {
            Shown.push_back(request.Caption + "|" + request.Text);
            return 1;
        };
    }
    // Only Present is reset; Interactive stays set.
    ~TShownMessages() { MessageBoxServices().Present = nullptr; }
    std::vector<std::string> Shown;
};

TEST(UniqueTempNameTest, IsTheShiftedCrcInBase36) {
    // Each name is six characters drawn from 0-9 and A-Z.
    EXPECT_EQ(UniqueTempName("00112233445566778899aabbccddeeff"), "FHYLDZ");
    EXPECT_EQ(UniqueTempName("6f9619ff8b86d011b42d00c04fc964ff"), "107PEI");
    EXPECT_EQ(UniqueTempName("0000000000000000000000000000002d"), "06728W");
    EXPECT_EQ(UniqueTempName(""), "ZIK0ZJ"); // 0x7FFFFFFF, the largest value
}

TEST_F(TempdirTest, APrivateDirectoryIsLockedWhileItLivesAndGoneAfter) {
    std::string path;
    {
        // Constructing the object creates the directory and takes its lock; leaving the block
        // releases the lock and removes the directory.
        const TTempDirectory temp;
        path = temp.Path();
        EXPECT_EQ(temp.Base(), Base);
        const std::string name = path.substr(Base.size());
        // The name is twelve characters plus the trailing backslash, with six varying characters
        // inside the fixed frame.
        EXPECT_TRUE(MatchesWildcard(name.substr(0, name.size() - 1), "~??????~.~-~")) << name;
        EXPECT_EQ(name.size(), 13u);
        EXPECT_TRUE(DirectoryExists(path));
        struct stat info {};
        ASSERT_EQ(::stat(Host(path).c_str(), &info), 0);
        // Only the owner may enter, read or write the directory.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_TRUE(temp.Locked());
        EXPECT_TRUE(DirectoryInUse(path, kWorkLockFileName));
        // The held lock file cannot be opened for writing, even when read and write sharing are
        // requested.
        EXPECT_THROW(TWinFile(path + "workfile.lck", kAccessWrite, kShareRead | kShareWrite,
                              TCreation::OpenExisting),
                     EWinError);
        std::ofstream(Host(path) / "export.txt") << "x";
        // A live directory is left with its content, and the clean-up returns false because
        // something stayed.
        EXPECT_FALSE(ClearDirectory(Base, false, false));
        EXPECT_TRUE(FileExists(path + "export.txt"));
    }
    EXPECT_FALSE(DirectoryExists(path));
    // The clean-up removes its own cleardir.lck when it finishes.
    EXPECT_FALSE(FileExists(Base + "cleardir.lck"));
}

TEST_F(TempdirTest, TheCleanUpRemovesStaleDirectoriesOnly) {
    // All three extension patterns count as stale when a six-letter stem is framed by tildes.
    const std::string stale[] = {MakeStale("~ABCDEF~.~-~"), MakeStale("~ABCDEF~.$-$"),
                                 MakeStale("~ZZZZZZ~.LES")};
    // A read-only file goes all the same.
    SetFileAttributes(stale[0] + "\\data.tmp", kAttrReadOnly);
    // A stale directory inside a stale one goes with it.
    MakeStale("~ABCDEF~.~-~\\~NESTED~.~-~");
    // A five-letter stem does not match the pattern, so this directory stays.
    const std::string other = MakeStale("~SHORT~.~-~");
    const std::string mine = MakeStale("keep");
    // A link of the clean-up's kind leads elsewhere: nothing there is touched.
    const fs::path elsewhere = Root.Dir() / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "precious.txt") << "x";
    fs::create_directory_symlink(elsewhere, Host(Base) / "~LINKED~.~-~");

    // True means every matching directory went, and the link was not followed into elsewhere.
    EXPECT_TRUE(ClearDirectory(Base, false, false));
    for (const std::string& dir : stale)
        EXPECT_FALSE(DirectoryExists(dir)) << dir;
    EXPECT_TRUE(DirectoryExists(other));
    EXPECT_TRUE(FileExists(mine + "\\data.tmp"));
    EXPECT_TRUE(fs::exists(elsewhere / "precious.txt"));
    EXPECT_FALSE(FileExists(Base + "cleardir.lck"));

    // With the first flag the directory's own files go too, its
    // subdirectories only when no live directory is found below it.
    {
        // A live lock placed inside a subdirectory of mine.
        const TLockDirectory live(mine + "\\~LIVE01~.~-~");
        std::ofstream(Host(live.Path()) / "work.tmp") << "x";
        // The result is false: mine's own files go, but sub is kept because it holds the live
        // directory.
        EXPECT_FALSE(ClearDirectory(mine, true, false));
        EXPECT_FALSE(FileExists(mine + "\\data.tmp"));
        EXPECT_TRUE(FileExists(mine + "\\sub\\deep.tmp"));
        EXPECT_TRUE(FileExists(live.Path() + "work.tmp"));
    }
    // With the live lock released, the whole subtree goes, but mine itself stays.
    EXPECT_TRUE(ClearDirectory(mine, true, false));
    EXPECT_FALSE(DirectoryExists(mine + "\\sub"));
    EXPECT_TRUE(DirectoryExists(mine));
}

// A program that died between making its directory and giving it its name
// leaves it as ".new"; one being made right now is left alone.
TEST_F(TempdirTest, TheCleanUpRemovesDirectoriesLeftHalfMadeButNotOnesBeingMade) {
    // The .new directories with hour-old times go; the one with a current time is treated as still
    // being made and stays.
    const std::string leftLocked = MakeStale("~ABCDEF~.new");
    const std::string leftBare = Base + "~BCDEFG~.new";
    fs::create_directories(Host(leftBare));
    const std::string beingMade = Base + "~CDEFGH~.new";
    fs::create_directories(Host(beingMade));
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(Host(leftLocked), longAgo);
    fs::last_write_time(Host(leftBare), longAgo);
    const TLockDirectory live(Base + "~DEFGHI~.new");
    fs::last_write_time(Host(live.Path()), longAgo);

    // The result is false because beingMade and the locked directory remain.
    EXPECT_FALSE(ClearDirectory(Base, false, false));
    EXPECT_FALSE(DirectoryExists(leftLocked));
    EXPECT_FALSE(DirectoryExists(leftBare));
    EXPECT_TRUE(DirectoryExists(beingMade));
    // A held lock keeps a .new directory even when its time is an hour old.
    EXPECT_TRUE(FileExists(live.LockFilePath()));
}

// A lock released while another program takes it: the release never removes
// the other one's lock, so it stays for a third to find and two never hold
// the directory at once.
TEST_F(TempdirTest, ALockReleasedWhileAnotherTakesItStaysTheOthers) {
    class TTryLock : public TLockDirectory {
    public:
        // TNoLock constructs the object without taking the lock, so each round calls Acquire
        // itself.
        explicit TTryLock(std::string_view dir) : TLockDirectory(dir, TNoLock{}) {}
    };
    // Refusals come from both threads: counted, not kept.
    std::atomic<int> refused{0};
    ProcessFlags().Interactive = true;
    // A lost race may be shown as a message; both threads only count these.
    MessageBoxServices().Present = [&](const TMessageBoxRequest&) {
        ++refused;
        return 1;
    };
    const std::string dir = Base + "~SHARED~.~-~";
    const fs::path lockFile = Host(dir) / "workfile.lck";
    std::atomic<int> holders{0};
    std::atomic<int> lost{0};
    std::atomic<int> held{0};
    const auto contend = [&] {
        // Stops after 1000 rounds, or as soon as either thread sees a violation.
        for (int round = 0; round < 1000 && lost == 0; ++round) {
            TTryLock lock(dir);
            if (!lock.Acquire(false))
                continue;
            ++held;
            // Held: nobody else holds it, and it is still there for others to find.
            if (++holders > 1)
                ++lost;
            // The lock file must stay in place while held; otherwise a third program could take
            // the directory.
            for (int look = 0; look < 3; ++look)
                if (!fs::exists(lockFile))
                    ++lost;
            // The count drops before Release, so the other thread's Acquire can succeed right
            // afterwards.
            --holders;
            lock.Release();
        }
    };
    std::thread first(contend);
    std::thread second(contend);
    first.join();
    second.join();
    // Reset before the atomics leave scope, since the handler refers to them.
    MessageBoxServices().Present = nullptr;
    EXPECT_EQ(lost, 0) << "after " << held << " locks and " << refused << " refusals";
}

TEST_F(TempdirTest, OnlyOneProcessCleansAtATimeAndTellsWho) {
    const std::string stale = MakeStale("~ABCDEF~.~-~");
    {
        // Holds cleardir.lck as another cleaner would, with the owner text written into it.
        TWinFile cleaner(Base + "cleardir.lck", kAccessWrite, kShareRead, TCreation::CreateAlways);
        cleaner.Write(ClearLockContent());
        // A held clear lock makes ClearDirectory return false without removing anything.
        EXPECT_FALSE(ClearDirectory(Base, false, false));
        EXPECT_TRUE(DirectoryExists(stale));
        std::string owner;
        // DirectoryInUse also returns the owner text stored in the lock file.
        EXPECT_TRUE(DirectoryInUse(Base, kClearLockFileName, &owner));
        EXPECT_EQ(owner, "Компьютер: " + ComputerName() + ", пользователь: " + UserName(true));
        // The content starts with byte 1, followed by the text in code page 1251.
        EXPECT_EQ(ClearLockContent().front(), '\x01');
        EXPECT_EQ(ClearLockContent().substr(1, 9), Utf8ToCp1251("Компьютер"));
    }
    // A lock left by a cleaner that died is no obstacle.
    EXPECT_TRUE(FileExists(Base + "cleardir.lck"));
    // The file is still there after its handle closes, yet it no longer blocks the clean-up.
    EXPECT_TRUE(ClearDirectory(Base, false, false));
    EXPECT_FALSE(DirectoryExists(stale));
}

TEST_F(TempdirTest, ALockThatCannotBeCreatedIsReportedAndEndsTheProgram) {
    // A file named blocked sits where the death test below expects a directory.
    Root.Write("drive_c/blocked", "a file where a directory should be");
    {
        TShownMessages messages;
        TLockDirectory lock(Base + "~ABCDEF~.~-~");
        lock.Release();
        // Replacing the directory with a plain file of the same name makes the next Acquire fail.
        fs::remove_all(Host(lock.Path()));
        std::ofstream(Host(Base) / "~ABCDEF~.~-~") << "x";
        EXPECT_FALSE(lock.Acquire(false));
        // Acquire(false) reports the failure in a single message and returns false without ending
        // the program.
        ASSERT_EQ(messages.Shown.size(), 1u);
        // The caption is the program's file name; the text carries the error code and the
        // directory path.
        EXPECT_EQ(messages.Shown[0], ExtractFileName(GetProgramFileName()) +
                                         "|Ошибка (183) записи в каталог \"" + lock.Path() + "\".");
        fs::remove(Host(Base) / "~ABCDEF~.~-~");
    }
    // The fast style forks the child directly at the statement.
    GTEST_FLAG_SET(death_test_style, "fast");
    // Constructing a lock under a path that is a file shows the error and exits with code 1. In
    // the expected pattern, "." stands for each backslash.
    EXPECT_EXIT(
        {
            ProcessFlags().Interactive = true;
            MessageBoxServices().Present = [](const TMessageBoxRequest& request) {
                std::fprintf(stderr, "%s\n", request.Text.c_str());
                return 1;
            };
            const TLockDirectory lock("C:\\blocked\\~ABCDEF~.~-~");
        },
        ::testing::ExitedWithCode(1), "Ошибка \\(183\\) записи в каталог \"C:.blocked.~ABCDEF~");
    // A temporary folder that is a file ends the program the same way, at once.
    EXPECT_EXIT(
        {
            ::alarm(10);
            ProcessFlags().Interactive = true;
            MessageBoxServices().Present = [](const TMessageBoxRequest& request) {
                // Printing the text to stderr lets the expected pattern match it; the alarm set
                // above ends a child that hangs, so the check fails instead of waiting.
                std::fprintf(stderr, "%s\n", request.Text.c_str());
                return 1;
            };
            const TTempDirectory temp("C:\\blocked");
        },
        ::testing::ExitedWithCode(1), "Ошибка \\([0-9]+\\) записи в каталог \"C:.blocked.~");
}

// Programs as separate processes, started from the test helper.
class ProgramRunTest : public TempdirTest {
protected:
    static std::string Started(test::TTestChild& child) {
        // Reads the first line the child writes, which is its temporary directory path.
        const std::string path = child.ReadLine();
        EXPECT_FALSE(path.empty());
        return path;
    }
    static void Kill(test::TTestChild& child) {
        // Terminates the child without letting it clean up, then reaps it.
        child.Process().Process().Terminate();
        child.Wait();
    }
};

TEST_F(ProgramRunTest, ProgramsStartedTogetherGetDirectoriesOfTheirOwn) {
    std::vector<std::unique_ptr<test::TTestChild>> children;
    for (int i = 0; i < 4; ++i)
        children.push_back(
            std::make_unique<test::TTestChild>(std::vector<std::string>{"run", "sleep"}));
    std::set<std::string> paths;
    for (auto& child : children) {
        const std::string path = Started(*child);
        // Each directory lies inside Base.
        EXPECT_EQ(path.rfind(Base, 0), 0u) << path;
        EXPECT_TRUE(DirectoryInUse(path, kWorkLockFileName)) << path;
        paths.insert(path);
    }
    // The four children got four distinct paths.
    EXPECT_EQ(paths.size(), children.size());
}

TEST_F(ProgramRunTest, AKilledProgramsDirectoryLastsUntilAProgramEndsNormally) {
    test::TTestChild killed({"run", "sleep"});
    const std::string stale = Started(killed);
    test::TTestChild living({"run", "sleep"});
    const std::string alive = Started(living);
    Kill(killed);
    EXPECT_TRUE(DirectoryExists(stale));
    // The killed child's directory stays, but its lock is gone.
    EXPECT_FALSE(DirectoryInUse(stale, kWorkLockFileName));

    {
        // A program that ends while another one is cleaning leaves it alone.
        const TWinFile cleaner(Base + "cleardir.lck", kAccessWrite, kShareRead,
                               TCreation::CreateAlways);
        // While the clear lock is held, a child that ends normally removes its own directory but
        // skips the stale one.
        test::TTestChild skipping({"run", "end"});
        const std::string own = Started(skipping);
        EXPECT_EQ(skipping.Wait(), 0);
        EXPECT_FALSE(DirectoryExists(own));
        EXPECT_TRUE(DirectoryExists(stale));
    }

    test::TTestChild ending({"run", "end"});
    Started(ending);
    EXPECT_EQ(ending.Wait(), 0);
    // With no clear lock held, a normal end also removes the killed child's directory.
    EXPECT_FALSE(DirectoryExists(stale));
    EXPECT_TRUE(DirectoryExists(alive));
    // The living child's lock keeps its directory, so ClearDirectory returns false.
    EXPECT_FALSE(ClearDirectory(Base, false, false));
    EXPECT_TRUE(DirectoryExists(alive));
}

} // namespace
} // namespace orv
