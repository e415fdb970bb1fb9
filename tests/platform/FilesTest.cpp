/*
 * Tests the Windows-style file layer over the emulated drive. TWinFile opens by Windows path with
 * access, share mode and creation rule, and free functions create, list, copy, move and delete.
 * Failures are expected as EWinError, whose Code the ErrorOf helper returns. Paths match without
 * regard to case, while names come back as stored. Attributes live in the host write bit and,
 * where the file system allows, an extended attribute. Share modes must hold across threads and
 * processes and against a running program, and several tests race or kill workers to check that
 * each check and change happens as one step.
 */
#include "platform/files/Files.h"

#include "platform/files/FileDescriptor.h"
#include "platform/files/FileOperations.h"
#include "platform/files/WinFile.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/machine/PathMapping.h"
#include "platform/system/WinError.h"
#include "tests/support/TestRoot.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Returns the Code of an EWinError thrown by call, or 0 if call returns normally; any other
// exception passes through to the test.
template <typename Call> int ErrorOf(Call call) {
    try {
        call();
    } catch (const EWinError& error) {
        return error.Code;
    }
    return 0;
}

void WriteFile(std::string_view path, std::string_view content) {
    // CreateAlways with no sharing replaces any existing file, and the file object is gone by the
    // time this returns.
    TWinFile file(path, kAccessWrite, kShareNone, TCreation::CreateAlways);
    file.Write(content);
}

std::string ReadFile(std::string_view path) {
    // OpenExisting makes this throw on a missing file instead of creating it.
    return TWinFile(path, kAccessRead, kShareRead, TCreation::OpenExisting).ReadAll();
}

// Keeps the names in the order FindFiles returns them, so the tests below check that order as
// well.
std::vector<std::string> Names(std::string_view pattern) {
    std::vector<std::string> names;
    for (const TFileInfo& info : FindFiles(pattern))
        names.push_back(info.Name);
    return names;
}

// Success in setting an attribute on dir is the answer; the probe attribute is left set.
bool HasUserXattrs(const fs::path& dir) {
    return ::setxattr(dir.c_str(), "user.orvprobe", "1", 1, 0) == 0;
}

class FilesTest : public ::testing::Test {
protected:
    // Each test gets its own emulated root, so C: paths land under Root.DriveC(), as the host
    // checks below confirm.
    void SetUp() override { EmulatedRoot(); }
    test::TTestRoot Root;
};

TEST_F(FilesTest, CyrillicNamesAreCreatedFoundInAnotherCaseCopiedAndDeleted) {
    CreateDirectory("C:\\Программы");
    // ПРОГРАММЫ resolves to the folder just made as Программы, so Учёт goes inside it and no
    // second folder appears.
    CreateDirectory("C:\\ПРОГРАММЫ\\Учёт");
    WriteFile("C:\\программы\\учёт\\Отчёт.txt", "данные");
    EXPECT_TRUE(fs::exists(Root.DriveC() / "Программы" / "Учёт" / "Отчёт.txt"));
    EXPECT_TRUE(FileExists("c:\\ПРОГРАММЫ\\УЧЁТ\\ОТЧЁТ.TXT"));
    EXPECT_TRUE(DirectoryExists("C:\\программы\\учёт"));
    // The wildcard pattern also matches without case, and the name comes back in the case it was
    // created with.
    EXPECT_EQ(Names("C:\\ПРОГРАММЫ\\учёт\\отч*.TXT"), std::vector<std::string>{"Отчёт.txt"});
    CopyFile("C:\\ПРОГРАММЫ\\УЧЁТ\\ОТЧЁТ.TXT", "C:\\Программы\\Копия отчёта.txt", false);
    EXPECT_EQ(ReadFile("C:\\программы\\копия ОТЧЁТА.TXT"), "данные");
    DeleteFile("C:\\ПРОГРАММЫ\\КОПИЯ ОТЧЁТА.txt");
    DeleteFile("C:\\программы\\учёт\\отчёт.txt");
    RemoveDirectory("C:\\программы\\УЧЁТ");
    // The empty result shows that the listing returns no . or .. entries.
    EXPECT_EQ(Names("C:\\Программы\\*"), std::vector<std::string>{});
}

TEST_F(FilesTest, ReadingToTheEndTakesEveryByteOfFilesAndPipes) {
    std::string content;
    // Byte i is i*7 mod 251, which repeats every 251 bytes, so a chunk lost or doubled at a 65536
    // boundary changes the content; 65536 mod 251 is 25.
    for (std::size_t i = 0; i < 200001; ++i)
        content += static_cast<char>(i * 7 % 251);
    // The sizes cover empty, a single byte, and both sides of 65536.
    for (const std::size_t size : {0, 1, 65535, 65536, 65537, 200001}) {
        WriteFile("C:\\read.bin", std::string_view(content).substr(0, size));
        EXPECT_EQ(ReadFile("C:\\read.bin"), content.substr(0, size)) << size;
    }
    // A pipe states no size: what it carries still arrives whole.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The content can exceed what a pipe buffers, so it is written on another thread while this
    // one reads.
    std::thread writer([&] {
        WriteAll(ends[1], content);
        ::close(ends[1]);
    });
    // ReadToEnd finishes only once the writer has closed its end.
    EXPECT_EQ(ReadToEnd(ends[0]), content);
    writer.join();
    ::close(ends[0]);
}

TEST_F(FilesTest, FindListsMatchesInNameOrder) {
    CreateDirectory("C:\\d");
    for (const char* name : {"b.txt", "A.TXT", "readme", "c.txt.bak", "Sub"})
        (std::string(name) == "Sub" ? CreateDirectory("C:\\d\\Sub")
                                    : WriteFile("C:\\d\\" + std::string(name), "x"));
    // readme coming before Sub shows the order ignores case, since in byte order S sorts before r;
    // *.* also matches names without a dot.
    EXPECT_EQ(Names("C:\\d\\*.*"),
              (std::vector<std::string>{"A.TXT", "b.txt", "c.txt.bak", "readme", "Sub"}));
    EXPECT_EQ(Names("C:\\d\\*.txt"), (std::vector<std::string>{"A.TXT", "b.txt"}));
    // *. matches only names that have no extension, the folder included.
    EXPECT_EQ(Names("C:\\d\\*."), (std::vector<std::string>{"readme", "Sub"}));
    EXPECT_EQ(Names("C:\\d\\README"), std::vector<std::string>{"readme"});
    const std::vector<TFileInfo> sub = FindFiles("C:\\d\\sub");
    ASSERT_EQ(sub.size(), 1u);
    EXPECT_TRUE(sub[0].IsDirectory());
    EXPECT_EQ(FindFiles("C:\\d\\A.txt")[0].Size, 1u);
    // A missing folder in the pattern gives path-not-found, not an empty list.
    EXPECT_EQ(ErrorOf([] { FindFiles("C:\\missing\\*.*"); }), kErrorPathNotFound);
}

TEST_F(FilesTest, AttributesLiveInTheWriteBitAndTheExtendedAttribute) {
    WriteFile("C:\\f.txt", "x");
    const fs::path host = Root.DriveC() / "f.txt";
    // A freshly written file reports only the archive attribute.
    EXPECT_EQ(FileAttributes("C:\\f.txt"), kAttrArchive);
    SetFileAttributes("C:\\f.txt", kAttrReadOnly);
    // Read-only is stored by clearing the owner's write bit on the host file.
    EXPECT_EQ(fs::status(host).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(FileAttributes("C:\\f.txt"), kAttrReadOnly);
    // Deleting the read-only file, overwriting it and copying onto it are each refused with access
    // denied.
    EXPECT_EQ(ErrorOf([] { DeleteFile("C:\\f.txt"); }), kErrorAccessDenied);
    EXPECT_EQ(ErrorOf([] { WriteFile("C:\\f.txt", "y"); }), kErrorAccessDenied);
    WriteFile("C:\\g.txt", "new");
    EXPECT_EQ(ErrorOf([] { CopyFile("C:\\g.txt", "C:\\f.txt", false); }), kErrorAccessDenied);
    SetFileAttributes("C:\\f.txt", kAttrNormal);
    EXPECT_EQ(FileAttributes("C:\\f.txt"), kAttrNormal);
    // A missing path yields kInvalidAttributes rather than throwing.
    EXPECT_EQ(FileAttributes("C:\\missing"), kInvalidAttributes);
    EXPECT_EQ(FileAttributes("C:\\windows"), kAttrDirectory);

    // Hidden and system have no host bit and need extended attributes; without them the test stops
    // here, after the checks above have already counted.
    if (!HasUserXattrs(Root.Dir()))
        GTEST_SKIP() << "no extended attributes here";
    SetFileAttributes("C:\\f.txt", kAttrHidden | kAttrSystem | kAttrReadOnly);
    EXPECT_EQ(FileAttributes("C:\\f.txt"), kAttrHidden | kAttrSystem | kAttrReadOnly);
    SetLastWriteTime("C:\\f.txt", TFileTime(std::chrono::seconds(1'000'000'000)));
    // With true the copy fails if the target exists; it carries over both the attributes and the
    // last write time.
    CopyFile("C:\\f.txt", "C:\\copy.txt", true);
    EXPECT_EQ(FileAttributes("C:\\copy.txt"), kAttrHidden | kAttrSystem | kAttrReadOnly);
    EXPECT_EQ(FileInfo("C:\\copy.txt")->LastWrite, TFileTime(std::chrono::seconds(1'000'000'000)));
    // A directory keeps its read-only attribute apart from its write bit.
    CreateDirectory("C:\\folder");
    // For a folder the read-only attribute is stored without clearing the write bit, so files can
    // still be created inside it.
    SetFileAttributes("C:\\folder", kAttrReadOnly);
    EXPECT_EQ(FileAttributes("C:\\folder"), kAttrDirectory | kAttrReadOnly);
    WriteFile("C:\\folder\\desktop.ini", "");
    // The folder is also not empty, yet the expected code is access denied, so read-only is
    // checked before emptiness.
    EXPECT_EQ(ErrorOf([] { RemoveDirectory("C:\\folder"); }), kErrorAccessDenied);
}

TEST_F(FilesTest, OperationsFailWithTheCodesOfWindows) {
    CreateDirectory("C:\\d");
    WriteFile("C:\\d\\a", "a");
    WriteFile("C:\\d\\b", "b");
    // Names compare without case, so D collides with the existing d.
    EXPECT_EQ(ErrorOf([] { CreateDirectory("C:\\D"); }), kErrorAlreadyExists);
    EXPECT_EQ(ErrorOf([] { CreateDirectory("C:\\x\\y"); }), kErrorPathNotFound);
    EXPECT_EQ(ErrorOf([] { RemoveDirectory("C:\\d"); }), kErrorDirNotEmpty);
    // Removing a file as if it were a folder gives kErrorDirectory.
    EXPECT_EQ(ErrorOf([] { RemoveDirectory("C:\\d\\a"); }), kErrorDirectory);
    // A missing file in an existing folder gives file-not-found; the same name in a missing folder
    // gives path-not-found.
    EXPECT_EQ(ErrorOf([] { DeleteFile("C:\\d\\missing"); }), kErrorFileNotFound);
    EXPECT_EQ(ErrorOf([] { DeleteFile("C:\\x\\missing"); }), kErrorPathNotFound);
    EXPECT_EQ(ErrorOf([] { DeleteFile("C:\\d"); }), kErrorAccessDenied);
    // Copy without overwrite refuses with file-exists, but move refuses with already-exists; both
    // codes are expected.
    EXPECT_EQ(ErrorOf([] { CopyFile("C:\\d\\a", "C:\\d\\b", true); }), kErrorFileExists);
    EXPECT_EQ(ErrorOf([] { MoveFile("C:\\d\\a", "C:\\d\\b", false); }), kErrorAlreadyExists);
    EXPECT_EQ(ErrorOf([] { TWinFile("C:\\d\\b", kAccessRead, 0, TCreation::CreateNew); }),
              kErrorFileExists);
    for (const char* root : {"C:\\", "C:\\..", "Z:\\", "\\\\?\\C:\\"}) {
        EXPECT_EQ(ErrorOf([&] { RemoveDirectory(root); }), kErrorAccessDenied) << root;
        EXPECT_EQ(ErrorOf([&] { MoveFile(root, "C:\\d\\r", false); }), kErrorAccessDenied);
    }
    MoveFile("C:\\d\\a", "C:\\d\\b", true);
    EXPECT_EQ(ReadFile("C:\\d\\b"), "a");
    MoveFile("C:\\d\\b", "C:\\D\\B", false); // only the case changes
    EXPECT_EQ(Names("C:\\d\\*"), std::vector<std::string>{"B"});
    // Moving a folder takes its contents with it to the new name.
    MoveFile("C:\\d", "C:\\e", false);
    EXPECT_TRUE(FileExists("C:\\e\\b"));
}

// A pipe or a device under a file's name is no file: every open refuses it at
// once instead of waiting for the pipe's other end, which may never come.
TEST_F(FilesTest, APipeOrDeviceNamedLikeAFileIsRefusedWithoutWaiting) {
    // A FIFO under a file-like name; on the host, opening it for reading blocks until some writer
    // opens it.
    const fs::path pipe = Root.DriveC() / "orvsetup.zip";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"read",
         [] { TWinFile("C:\\orvsetup.zip", kAccessRead, kShareRead, TCreation::OpenExisting); }},
        {"write",
         [] { TWinFile("C:\\orvsetup.zip", kAccessWrite, kShareNone, TCreation::OpenAlways); }},
        {"create",
         [] {
             TWinFile("C:\\orvsetup.zip", kAccessRead | kAccessWrite, kShareNone,
                      TCreation::CreateAlways);
         }},
        {"copy", [] { CopyFile("C:\\orvsetup.zip", "C:\\copy.zip", false); }},
        {"device",
         [] { TWinFile("Z:\\dev\\null", kAccessRead, kShareRead, TCreation::OpenExisting); }},
    };
    for (const auto& [name, call] : calls) {
        // Each call runs on its own thread, so an open that blocks shows up as a timeout instead
        // of hanging the test.
        auto result = std::async(std::launch::async, [&call = call] { return ErrorOf(call); });
        // Declared outside the branch so that it keeps the FIFO open until result.get() has
        // returned.
        TFileDescriptor otherEnd;
        if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Lets the stuck open go, so that the test can end.
            otherEnd.Reset(::open(pipe.c_str(), O_RDWR | O_CLOEXEC));
            ADD_FAILURE() << name << ": the open waits for the pipe";
        }
        EXPECT_EQ(result.get(), kErrorAccessDenied) << name;
    }
    // The refused copy left no target file behind.
    EXPECT_FALSE(fs::exists(Root.DriveC() / "copy.zip"));
}

TEST_F(FilesTest, ShareModesConflictAsOnWindows) {
    WriteFile("C:\\s.txt", "x");
    constexpr unsigned R = kAccessRead, W = kAccessWrite, RW = R | W;
    constexpr unsigned SR = kShareRead, SW = kShareWrite, SRW = SR | SW;
    // Each case holds the first open while it tries the second; Conflict says whether the second
    // must be refused.
    struct {
        unsigned FirstAccess, FirstShare, SecondAccess, SecondShare;
        bool Conflict;
    } const cases[] = {
        {R, SR, R, SR, false}, {R, SR, W, SRW, true},  {R, SRW, W, SRW, false},
        {RW, 0, R, SRW, true}, {R, SRW, R, 0, true},   {W, SRW, R, SR, true},
        {W, SW, W, SW, false}, {R, SR, R, SRW, false}, {0, 0, R, 0, false},
    };
    for (const auto& c : cases) {
        // first lasts one loop pass, so each case starts with the file closed.
        const TWinFile first("C:\\s.txt", c.FirstAccess, c.FirstShare, TCreation::OpenExisting);
        const int code = ErrorOf(
            [&] { TWinFile("C:\\s.txt", c.SecondAccess, c.SecondShare, TCreation::OpenExisting); });
        EXPECT_EQ(code, c.Conflict ? kErrorSharingViolation : 0)
            << c.FirstAccess << "/" << c.FirstShare << " then " << c.SecondAccess << "/"
            << c.SecondShare;
    }
    {
        // A reader that does not share deletion blocks both deleting and renaming while it is
        // held.
        const TWinFile reading("C:\\s.txt", R, SRW, TCreation::OpenExisting);
        EXPECT_EQ(ErrorOf([] { DeleteFile("C:\\s.txt"); }), kErrorSharingViolation);
        EXPECT_EQ(ErrorOf([] { MoveFile("C:\\s.txt", "C:\\t.txt", false); }),
                  kErrorSharingViolation);
    }
    // Adding kShareDelete lets the deletion go through while the file is still open.
    const TWinFile deletable("C:\\s.txt", R, SRW | kShareDelete, TCreation::OpenExisting);
    DeleteFile("C:\\s.txt");
}

TEST_F(FilesTest, AnOpenInAnotherProcessIsHonoured) {
    WriteFile("C:\\lock", "x");
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    // The child holds the file with no sharing; ready tells the parent it is open, and done keeps
    // it open until the parent has finished probing.
    const pid_t child = ::fork();
    if (child == 0) {
        const TWinFile held("C:\\lock", kAccessRead | kAccessWrite, kShareNone,
                            TCreation::OpenExisting);
        char byte = 1;
        (void)!::write(ready[1], &byte, 1);
        (void)!::read(done[0], &byte, 1);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(ErrorOf([] {
                  TWinFile("C:\\lock", kAccessRead, kShareRead | kShareWrite,
                           TCreation::OpenExisting);
              }),
              kErrorSharingViolation);
    // The source reaches the same file through windows\.., and the other process's hold still
    // applies under that spelling.
    EXPECT_EQ(ErrorOf([] { CopyFile("C:\\windows\\..\\lock", "C:\\copy", false); }),
              kErrorSharingViolation);
    (void)!::write(done[1], &byte, 1);
    ::waitpid(child, nullptr, 0);
    // Once the child has exited, an open that shares nothing succeeds, so its hold ended with the
    // process.
    TWinFile("C:\\lock", kAccessRead, kShareNone, TCreation::OpenExisting);
}

// Two programs creating the same lock file at once: the one refused must not
// remove the file the other holds, or a third would get the lock as well.
TEST_F(FilesTest, AnOpenRefusedWhileCreatingLeavesTheOtherOnesFile) {
    const fs::path host = Root.DriveC() / "race.lck";
    // The race shows only in some interleavings, so it is repeated, stopping at the first failure.
    for (int round = 0; round < 300 && !HasFailure(); ++round) {
        fs::remove(host);
        std::atomic<int> waiting{2};
        std::optional<TWinFile> held[2];
        const auto open = [&](int i) {
            // Each thread counts down and spins until both have arrived, so the two creating opens
            // start as close together as possible.
            --waiting;
            while (waiting > 0) {
            }
            try {
                held[i].emplace("C:\\race.lck", kAccessWrite, kShareNone, TCreation::CreateAlways);
            } catch (const EWinError&) {
            }
        };
        std::thread first(open, 0);
        std::thread second(open, 1);
        first.join();
        second.join();
        // With no sharing, exactly one of the two CreateAlways opens may win.
        ASSERT_NE(held[0].has_value(), held[1].has_value());
        EXPECT_TRUE(fs::exists(host)) << "round " << round;
    }
}

// A deletion checks the share modes and unlinks as one step: an open that
// denies deleting and succeeded always keeps its file at its name.
TEST_F(FilesTest, ADeletionNeverTakesAFileAnOpenDeniesItWhileHeld) {
    const fs::path host = Root.DriveC() / "held.lck";
    std::atomic<bool> stop{false};
    std::atomic<int> deleted{0};
    // Deletes in a loop; every success is a moment when the file was missing from its name.
    std::thread deleter([&] {
        while (!stop) {
            if (ErrorOf([] { DeleteFile("C:\\held.lck"); }) == 0)
                ++deleted;
        }
    });
    int lost = 0;
    int held = 0;
    // Each round opens or creates the file without delete sharing, so the deleter must fail for as
    // long as the file is held.
    for (int round = 0; round < 20000 && lost == 0; ++round) {
        const TWinFile file("C:\\held.lck", kAccessRead | kAccessWrite, kShareRead,
                            TCreation::OpenAlways);
        ++held;
        // Seeing the file absent while it is held would mean a deletion got past the share check.
        for (int look = 0; look < 3; ++look)
            if (!fs::exists(host))
                ++lost;
    }
    stop = true;
    deleter.join();
    EXPECT_EQ(lost, 0) << "after " << held << " opens and " << deleted << " deletions";
    EXPECT_GT(held, 0);
}

// An open that cannot take its share-mode records fails; it never goes on
// unguarded, letting a conflicting open through.
TEST_F(FilesTest, AnOpenThatCannotRecordItsShareModeFails) {
    WriteFile("C:\\guarded.txt", "x");
    // Only the file's own descriptor fits under the limit, not the one that carries the records.
    const int lowest = ::dup(0);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit tight = saved;
    // For example, if lowest is 5, a limit of 6 allows descriptor 5 and nothing above it: room for
    // the file but not for its records.
    tight.rlim_cur = static_cast<rlim_t>(lowest) + 1;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    std::optional<TWinFile> first;
    const int code = ErrorOf([&] {
        first.emplace("C:\\guarded.txt", kAccessWrite, kShareNone, TCreation::OpenExisting);
    });
    // The limit is restored before any check, so a failed assertion cannot leave it tight.
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    // Either outcome passes: a successful open must have its share mode in force and refuse the
    // conflicting reader, and a failed one must report too many open files.
    if (first) {
        EXPECT_EQ(ErrorOf([] {
                      TWinFile("C:\\guarded.txt", kAccessRead, kShareRead | kShareWrite,
                               TCreation::OpenExisting);
                  }),
                  kErrorSharingViolation);
    } else {
        EXPECT_EQ(code, kErrorTooManyOpenFiles);
    }
}

TEST_F(FilesTest, ARunningProgramIsInUse) {
    const fs::path program = Root.DriveC() / "sleeper";
    // The program must sit under drive C so that it can be probed by its Windows name.
    fs::copy_file("/bin/sleep", program);
    const pid_t child = ::fork();
    if (child == 0) {
        // The probes below open the file for writing, which makes exec fail
        // while one of them is under way.
        do
            ::execl(program.c_str(), "sleeper", "30", static_cast<char*>(nullptr));
        while (errno == ETXTBSY);
        ::_exit(127);
    }
    const auto openForWriting = [] {
        return ErrorOf(
            [] { TWinFile("C:\\SLEEPER", kAccessWrite, kShareNone, TCreation::OpenExisting); });
    };
    // Until the program runs, with a deadline far beyond a slow start.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls until opening for writing is refused, which means the program is now running, or until
    // the deadline passes.
    while (openForWriting() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(openForWriting(), kErrorSharingViolation);
    EXPECT_EQ(ErrorOf([] { DeleteFile("C:\\sleeper"); }), kErrorSharingViolation);
    // Copying onto the running program through another spelling of its path is refused as well.
    EXPECT_EQ(ErrorOf([] { CopyFile("C:\\windows\\..\\sleeper", "C:\\sleeper", false); }),
              kErrorSharingViolation);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Once the child is reaped, the program is no longer in use and deletes without error.
    DeleteFile("C:\\sleeper");
}

TEST_F(FilesTest, ACopyKilledHalfWayLeavesTheOldOrTheNewFile) {
    const std::string small(100'000, 'o');
    const std::string large(8'000'000, 'n');
    WriteFile("C:\\old", small);
    WriteFile("C:\\new", large);
    WriteFile("C:\\target", small);
    // Each round lets the child copy a little longer before it is killed: 3, 10, 17, 24 and then
    // 31 milliseconds.
    for (int round = 0; round < 5; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            // The child alternates the two sources forever and ends only by SIGKILL.
            for (int i = 0;; ++i)
                CopyFile(i % 2 ? "C:\\old" : "C:\\new", "C:\\target", false);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + 7 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string target = test::ReadFile(Root.DriveC() / "target");
        // A torn copy would show some other size, such as part of the 8,000,000 bytes.
        EXPECT_TRUE(target == small || target == large) << "size " << target.size();
    }
}

} // namespace
} // namespace orv
