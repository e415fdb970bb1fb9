/*
 * Runs the patch tool in-process through RunOrvPatch with string streams, checking its exit status
 * and output. It returns 0 on success, 1 when a patch can't be made or applied, and 2 with a usage
 * text for bad arguments. A made patch must turn the old file into the new one when applied, and
 * apply failures use the installer's messages.
 */
#include "PatchTool.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <sstream>

namespace orv {
namespace {

struct TRun {
    int Status;
    std::string Out;
    std::string Err;
};

// Captures what the tool writes to its two streams, along with its status.
TRun RunTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunOrvPatch(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(OrvPatchTool, MakesAndAppliesWithTheInstallersMessages) {
    test::TTestRoot root;
    std::string oldFile;
    // About 49 KB of numbered lines; the change at 1000 and the insert at 20000 are small, so the
    // compressed mode 0 patch stays under 200 bytes.
    for (int i = 0; i < 5000; ++i)
        oldFile += "line " + std::to_string(i) + "\n";
    std::string newFile = oldFile;
    newFile.replace(1000, 4, "LINE");
    newFile.insert(20000, "an inserted paragraph\n");
    const std::string oldPath = root.Write("old.txt", oldFile).string();
    const std::string newPath = root.Write("new.txt", newFile).string();
    const std::string patchPath = (root.Dir() / "new.rdf").string();
    const std::string outPath = (root.Dir() / "out" / "new.txt").string();

    EXPECT_EQ(RunTool({"make", oldPath, newPath, patchPath, "--compress", "--swap", "--mode", "0"})
                  .Status,
              0);
    EXPECT_LT(std::filesystem::file_size(patchPath), 200u);
    EXPECT_EQ(RunTool({"apply", oldPath, patchPath, outPath}).Status, 0);
    EXPECT_EQ(test::ReadFile(outPath), newFile);

    // Applying to the file that is already new succeeds and says so on the out stream.
    const TRun upToDate = RunTool({"apply", newPath, patchPath, outPath});
    EXPECT_EQ(upToDate.Status, 0);
    EXPECT_NE(upToDate.Out.find("already is the new version"), std::string::npos);

    const std::string otherPath = root.Write("other.txt", "something else").string();
    const TRun wrongOld = RunTool({"apply", otherPath, patchPath, outPath});
    // A wrong old file exits with 1 and the installer's length message.
    EXPECT_EQ(wrongOld.Status, 1);
    EXPECT_NE(wrongOld.Err.find("Неверная длина исходного файла"), std::string::npos);

    const TRun notPacked = RunTool({"make", oldPath, newPath, patchPath, "--mode", "2"});
    // Mode 2 is refused with status 1 for these files.
    EXPECT_EQ(notPacked.Status, 1);
    EXPECT_NE(notPacked.Err.find("mode 2"), std::string::npos);
}

TEST(OrvPatchTool, WrongUsageShowsHowToCallIt) {
    // No arguments, too few for make or apply, an unknown mode or an unknown command: each must
    // give status 2.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {"make", "a", "b"},
                                               {"make", "a", "b", "c", "--mode", "3"},
                                               {"apply", "a", "b"},
                                               {"diff", "a", "b", "c"}}) {
        const TRun run = RunTool(args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find("Usage:"), std::string::npos);
    }
}

} // namespace
} // namespace orv
