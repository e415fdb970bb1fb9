/*
 * Tests the archive and check commands of RunOrvList on an emulated C: drive. Before each run the
 * fixture clears both captured streams, so every expectation sees only the last command's output.
 * One test archives a folder, checks the archive, archives again and then damages a byte. The
 * other covers wrong argument counts and missing paths.
 */
#include "OrvList.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <sstream>

namespace orv {
namespace {

namespace fs = std::filesystem;

class OrvListArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { EmulatedRoot(); }

    int Run(const std::vector<std::string>& args) {
        Out.str("");
        Err.str("");
        return RunOrvList(args, Out, Err);
    }

    test::TTestRoot Root;
    std::ostringstream Out;
    std::ostringstream Err;
};

TEST_F(OrvListArchiveTest, ArchivesAFolderAndChecksTheResult) {
    Root.Write("drive_c/distr/orvauto.exe", std::string(20000, 'e'));
    Root.Write("drive_c/distr/readme.txt", "readme");
    fs::create_directories(Root.DriveC() / "distr/sub");
    // The empty subfolder adds no member, so only the two files are counted.
    ASSERT_EQ(Run({"archive", "C:\\distr", "C:\\distr\\orvauto.zip"}), 0) << Err.str();
    EXPECT_TRUE(Out.str().starts_with("C:\\distr\\orvauto.zip: 2 files, CRC32=")) << Out.str();

    ASSERT_EQ(Run({"check", "C:\\distr\\orvauto.zip"}), 0) << Err.str();
    EXPECT_TRUE(Out.str().ends_with(" matches, 2 members read\n")) << Out.str();

    // Archived again, the old archive in the folder is left out.
    ASSERT_EQ(Run({"archive", "C:\\distr", "C:\\distr\\orvauto.zip"}), 0) << Err.str();
    // The archive now lies inside the folder it is made from, yet the count stays at two files.
    EXPECT_NE(Out.str().find(": 2 files, "), std::string::npos);

    fs::path file = Root.DriveC() / "distr/orvauto.zip";
    std::string bytes = test::ReadFile(file);
    // Flipping one bit of the archive must make check fail with the checksum message and status 1.
    bytes[50] ^= 1;
    std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_EQ(Run({"check", "C:\\distr\\orvauto.zip"}), 1);
    EXPECT_EQ(Err.str(), "orvlist: Неверная контрольная сумма файла\n");
}

TEST_F(OrvListArchiveTest, WrongArgumentsAndMissingFolders) {
    EXPECT_EQ(Run({"archive", "C:\\distr"}), 2);
    EXPECT_NE(Err.str().find("Usage:"), std::string::npos);
    EXPECT_EQ(Run({"check"}), 2);
    EXPECT_EQ(Run({"archive", "C:\\none", "C:\\out.zip"}), 1);
    // A missing folder is named in quotes with a trailing backslash.
    EXPECT_EQ(Err.str(), "orvlist: Каталог \"C:\\none\\\" не найден\n");
    EXPECT_EQ(Run({"check", "C:\\none.zip"}), 1);
    // A missing archive's error ends with its path in parentheses.
    EXPECT_TRUE(Err.str().ends_with(" (C:\\none.zip)\n")) << Err.str();
}

} // namespace
} // namespace orv
