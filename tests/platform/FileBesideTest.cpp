/*
 * Checks the part files that a writer makes beside its target. CreateFileBeside and
 * CreateWinFileBeside name a part after the target, and IsFileBesideName accepts only names of
 * that exact form. RemoveDeadFilesBeside and RemoveDeadWinFilesBeside delete only parts whose
 * writer no longer holds them, and return how many they removed. A part stays live while the
 * TFileBeside made for it, or the process that made it, still exists. So the tests keep live parts
 * in scope and drop dead ones before sweeping.
 */
#include "platform/files/FileBeside.h"

#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

class FileBesideTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sets up the emulated machine first, so that the folders made next and every C: path
        // below resolve under Root.
        EmulatedRoot();
        // A nested folder lets the tests tell a sweep of one folder from a recursive one.
        fs::create_directories(Dir() / "sub");
    }
    fs::path Dir() const { return Root.DriveC() / "dir"; }
    // The part of a writer that is gone: made, then let go without a rename.
    fs::path DeadPart(const fs::path& target) const { return CreateFileBeside(target).Path; }

    test::TTestRoot Root;
};

// Only the prefix (dot, target name, dot) is checked directly; the rest of the name is left to
// IsFileBesideName.
TEST_F(FileBesideTest, EveryWriterNamesItsPartByThePatternAndNothingElseMatches) {
    const TFileBeside part = CreateFileBeside(Dir() / "program.exe");
    const std::string name = part.Path.filename().string();
    EXPECT_TRUE(name.starts_with(".program.exe.")) << name;
    EXPECT_TRUE(IsFileBesideName(name)) << name;
    const TWinFileBeside winPart = CreateWinFileBeside("C:\\dir\\sub\\Калькулятор.ini");
    EXPECT_TRUE(winPart.Path.starts_with("C:\\dir\\sub\\.Калькулятор.ini.")) << winPart.Path;
    // The text after the last backslash is the bare file name, which is what IsFileBesideName
    // judges.
    EXPECT_TRUE(IsFileBesideName(winPart.Path.substr(winPart.Path.rfind('\\') + 1)));
    // A target name too long for more is cut, and its part still counts.
    const std::string longName = std::string(240, 'a') + ".dll";
    EXPECT_TRUE(IsFileBesideName(CreateFileBeside(Dir() / longName).Path.filename().string()));

    std::string changed = name;
    // Swaps the character eight from the end between 0 and 1 and keeps the length, so a name that
    // differs from a real part in one character must be refused.
    changed[changed.size() - 8] = changed[changed.size() - 8] == '0' ? '1' : '0';
    const std::string others[] = {changed,
                                  ".program.exe.0123abcd",
                                  "program.exe.part~",
                                  name.substr(1),
                                  ".program.exe.0123456789ABCDEF.part~",
                                  ".program.exe.0123456789abcdef.part~",
                                  name + "~",
                                  ".part~"};
    for (const std::string& other : others)
        EXPECT_FALSE(IsFileBesideName(other)) << other;
}

TEST_F(FileBesideTest, OnlyThePartsOfDeadWritersAreRemoved) {
    const fs::path dead = DeadPart(Dir() / "a.dll");
    const fs::path deeper = DeadPart(Dir() / "sub" / "b.dll");
    const TFileBeside live = CreateFileBeside(Dir() / "c.dll");
    // The user's files that look alike, and a link named as a part.
    std::string lookAlike = dead.filename().string();
    // The second character changes, so the name keeps the shape of the dead part but is not its
    // name.
    lookAlike[1] = 'x';
    for (const std::string& name :
         {lookAlike, std::string(".a.dll.0123abcd"), std::string("a.dll.part~")})
        std::ofstream(Dir() / name) << "the user's";
    const fs::path link = Dir() / DeadPart(Root.DriveC() / "elsewhere").filename();
    fs::create_symlink(Root.DriveC() / "elsewhere", link);

    // Without recursion only a.dll's part goes, giving 1, and the part in sub stays.
    EXPECT_EQ(RemoveDeadWinFilesBeside("C:\\dir", false), 1u);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(deeper));
    // The recursive host form then finds only the part in sub, since the first one is already
    // gone.
    EXPECT_EQ(RemoveDeadFilesBeside(Dir(), true), 1u);
    EXPECT_FALSE(fs::exists(deeper));
    EXPECT_TRUE(fs::exists(live.Path));
    for (const std::string& name :
         {lookAlike, std::string(".a.dll.0123abcd"), std::string("a.dll.part~")})
        EXPECT_TRUE(fs::exists(Dir() / name)) << name;
    EXPECT_TRUE(fs::is_symlink(link));
    // A folder that does not exist gives a count of zero, not an error.
    EXPECT_EQ(RemoveDeadWinFilesBeside("C:\\missing", true), 0u);
}

// The lock that keeps a part alive is the writer's own: it goes with the
// process, however the process ends.
TEST_F(FileBesideTest, APartOfAKilledWriterIsDeadAtOnce) {
    // The child writes one byte once its part exists, and the parent blocks reading it, so the
    // first sweep runs while the part is held.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exceptions are swallowed and the child leaves by _exit, so the forked copy never runs
        // the test framework's exit or cleanup code.
        try {
            const TFileBeside part = CreateFileBeside(Dir() / "copy.exe");
            const char byte = 1;
            if (::write(ready[1], &byte, 1) == 1)
                ::pause();
        } catch (...) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    // The child still holds its part, so nothing is removed.
    EXPECT_EQ(RemoveDeadFilesBeside(Dir(), false), 0u);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child was killed without running any destructor, yet once it is reaped its part counts
    // as dead.
    EXPECT_EQ(RemoveDeadFilesBeside(Dir(), false), 1u);
}

} // namespace
} // namespace orv
