/*
 * Tests the volume helpers. VolumeName builds a volume path from an archive path, a base extension
 * and a number. CutIntoVolumes splits a file into such volumes, and JoinVolumes concatenates them
 * into a target, calling a TVolumeRequest for each volume it cannot find. A join continues while
 * volumes stay full, and a failed join leaves an existing target unchanged.
 */
#include "installer/engine/archives/Volumes.h"

#include "foundation/core/Errors.h"
#include "platform/files/Files.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// The number follows the base, padded to two digits only when TwoDigits is set. With .rn, a number
// of 10 or more replaces the n, so the extension keeps three characters (data.r10).
TEST(VolumesTest, VolumeNames) {
    const struct {
        std::string_view Base;
        int Number;
        bool TwoDigits;
        std::string_view Name;
    } cases[] = {
        {".z", 0, false, "C:\\d\\data.z0"},   {".z", 9, false, "C:\\d\\data.z9"},
        {".z", 10, false, "C:\\d\\data.z10"}, {".z", 3, true, "C:\\d\\data.z03"},
        {".rn", 1, false, "C:\\d\\data.rn1"}, {".rn", 10, false, "C:\\d\\data.r10"},
        {".rn", 12, true, "C:\\d\\data.r12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VolumeName("C:\\d\\data.zip", c.Base, c.Number, c.TwoDigits), c.Name);
}

class JoinVolumesTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        fs::create_directories(Root.DriveC() / "t");
    }
    test::TTestRoot Root;
};

TEST_F(JoinVolumesTest, JoinsWhileVolumesAreFull) {
    // 1457664 bytes counts as full here. z0 and z1 are full and the 1000-byte z2 ends the join, so
    // z3 is never read and the target holds 2 × 1457664 + 1000 = 2916328 bytes.
    const std::string full(1457664, 'a');
    Root.Write("drive_c/d/data.z0", full);
    Root.Write("drive_c/d/data.z1", std::string(1457664, 'b'));
    Root.Write("drive_c/d/data.z2", std::string(1000, 'c'));
    Root.Write("drive_c/d/data.z3", "never read");
    std::vector<std::string> requested;
    const TVolumeRequest request = [&](std::string& path) { requested.push_back(path); };
    ASSERT_TRUE(JoinVolumes("C:\\d\\data.zip", "C:\\t\\data.zip", ".z", request, 0, false));
    EXPECT_EQ(fs::file_size(Root.DriveC() / "t/data.zip"), 2916328u);
    EXPECT_TRUE(requested.empty());

    // A full last volume makes it look for one more, and ask for it.
    Root.Write("drive_c/d/data.z2", full);
    fs::remove(Root.DriveC() / "d/data.z3");
    // The callback leaves the path unchanged, and the join still succeeds with the three present
    // volumes.
    ASSERT_TRUE(JoinVolumes("C:\\d\\data.zip", "C:\\t\\data.zip", ".z", request, 0, false));
    EXPECT_EQ(fs::file_size(Root.DriveC() / "t/data.zip"), 3u * 1457664);
    EXPECT_EQ(requested, std::vector<std::string>{"C:\\d\\data.z3"});
}

TEST_F(JoinVolumesTest, RequestedVolumesAndTheTargetExtension) {
    // The first volume is found under its volume name with the target's extension appended.
    // upd.rn2 is absent, so the callback redirects it to C:\other\second.
    Root.Write("drive_c/d/upd.rn1.rnw", "12345");
    Root.Write("drive_c/other/second", "678");
    const TVolumeRequest request = [&](std::string& path) {
        if (path == "C:\\d\\upd.rn2")
            path = "C:\\other\\second";
    };
    ASSERT_TRUE(JoinVolumes("C:\\d\\upd.rnw", "C:\\t\\upd.rnw", ".rn", request, 1, false));
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "t/upd.rnw"), "12345678");
    // Without even a first volume the join returns false and creates no target; a null callback is
    // accepted.
    EXPECT_FALSE(JoinVolumes("C:\\d\\none.zip", "C:\\t\\none.zip", ".z", nullptr, 0, false));
    EXPECT_FALSE(FileExists("C:\\t\\none.zip"));
}

TEST_F(JoinVolumesTest, AnAbortedJoinLeavesNoPartOfTheTarget) {
    Root.Write("drive_c/d/data.z0", "abc");
    Root.Write("drive_c/t/data.zip", "old");
    const TVolumeRequest abort = [](std::string&) { throw std::runtime_error("aborted"); };
    // z1 has as many bytes as z0, so the join goes on and asks for the absent z2, where the
    // callback throws.
    Root.Write("drive_c/d/data.z1", "def");
    EXPECT_THROW(JoinVolumes("C:\\d\\data.zip", "C:\\t\\data.zip", ".z", abort, 0, false),
                 std::runtime_error);
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "t/data.zip"), "old");
    // The directory still holds only the old target, so nothing partial was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(Root.DriveC() / "t"), {}), 1);
}

TEST_F(JoinVolumesTest, VolumesCutFromAFileJoinBackToIt) {
    std::string whole;
    for (int i = 0; i < 2500; ++i)
        whole += static_cast<char>(i * 31);
    Root.Write("drive_c/d/upd.rnw", whole);
    // Left by an earlier, longer update file: joining must not take it in.
    Root.Write("drive_c/d/upd.rn4", std::string(1000, 'x'));
    Root.Write("drive_c/d/upd.rn5", std::string(1000, 'x'));
    // Cutting 2500 bytes at 1000, numbering from 1, gives rn1 and rn2 of 1000 bytes and rn3 of the
    // last 500; the stale rn4 and rn5 are deleted.
    EXPECT_EQ(CutIntoVolumes("C:\\d\\upd.rnw", ".rn", 1000, 1, false), 3);
    EXPECT_EQ(fs::file_size(Root.DriveC() / "d/upd.rn1"), 1000u);
    EXPECT_EQ(fs::file_size(Root.DriveC() / "d/upd.rn3"), 500u);
    EXPECT_FALSE(fs::exists(Root.DriveC() / "d/upd.rn4"));
    EXPECT_FALSE(fs::exists(Root.DriveC() / "d/upd.rn5"));
    ASSERT_TRUE(JoinVolumes("C:\\d\\upd.rnw", "C:\\t\\upd.rnw", ".rn", nullptr, 1, false));
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "t/upd.rnw"), whole);

    // A last volume of full length: the join looks for one more and stops.
    EXPECT_EQ(CutIntoVolumes("C:\\d\\upd.rnw", ".rn", 500, 1, false), 5);
    ASSERT_TRUE(JoinVolumes("C:\\d\\upd.rnw", "C:\\t\\upd.rnw", ".rn", nullptr, 1, false));
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "t/upd.rnw"), whole);

    // Volume sizes of 2 and 0 bytes are both refused with EOrvError.
    EXPECT_THROW(CutIntoVolumes("C:\\d\\upd.rnw", ".rn", 2, 1, false), EOrvError);
    EXPECT_THROW(CutIntoVolumes("C:\\d\\upd.rnw", ".rn", 0, 1, false), EOrvError);
}

} // namespace
} // namespace orv
