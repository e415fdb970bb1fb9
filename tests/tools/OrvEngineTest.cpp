/*
 * Tests RunOrvEngine's restore, build and argument checks on an emulated machine whose C: drive
 * lives in a test root. The fixture writes two loose distributions and installs the first with
 * backups. It then installs the second over it, changing user.ini after each install so the user's
 * text can be told from the shipped one. Each test calls the engine in the same process and
 * captures its status and both output streams. Tests then read installed files straight from the
 * root to see what a command changed.
 */
#include "OrvEngine.h"

#include "foundation/core/Crc_32.h"
#include "foundation/run/ProgramRun.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <sstream>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Outcome of one engine run: exit status and what it wrote to each stream.
struct TRun {
    int Status;
    std::string Out;
    std::string Err;
};

TRun Engine(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunOrvEngine(args, out, err);
    return {status, out.str(), err.str()};
}

// Versions 6.01 and 6.02 of a product with backups named "oa", as loose
// distributions in C:\v601 and C:\v602; 6.01 installed in C:\ORV\P with
// backups on, then 6.02 over it keeping the user's settings.
class OrvEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        Run = std::make_unique<TProgramRun>(ESettingsChoice::None, "C:\\setup\\orvsetup.exe");
        Distribution("v601", "6.01", "program 6.01", "data 6.01");
        Distribution("v602", "6.02", "program 6.02", "data 6.02");
        // Installing 6.02 over 6.01 with --backups is what leaves the backup archive the restore
        // test starts from.
        Expect(Engine({"install", "C:\\v601", "C:\\ORV\\P", "--backups", "--yes"}), 0);
        Root.Write("drive_c/ORV/P/user.ini", "mine in 6.01");
        Expect(Engine({"install", "C:\\v602", "C:\\ORV\\P", "--backups", "--yes"}), 0);
        Root.Write("drive_c/ORV/P/user.ini", "mine in 6.02");
    }
    void TearDown() override { Run.reset(); }

    // Writes Setup.ini, the files and a list naming each with its length, CRC-32 and flags.
    // user.ini is flagged R and the rest o, so installs can treat the user file apart.
    void Distribution(const std::string& folder, const std::string& version,
                      const std::string& program, const std::string& data) {
        const std::string setup = "[Products]\r\nProduct1=PROD\r\n[PROD]\r\nProductName1=Prod\r\n"
                                  "Version=" +
                                  version + "\r\nFilesLst=prod.lst\r\nTmpl=oa\r\n";
        std::string list;
        for (const auto& [name, bytes, flags] :
             std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"Setup.ini", setup, "o"},
                 {"prog.exe", program, "o"},
                 {"data.txt", data, "o"},
                 {"user.ini", "settings as shipped", "R"}}) {
            Root.Write("drive_c/" + folder + "/" + name, bytes);
            // List items are written as name, Len, CRC and St separated by spaces, each line ended
            // by CRLF.
            list += name + " Len=" + std::to_string(bytes.size()) +
                    " CRC=" + Crc32Text(Crc32(bytes)) + " St=" + flags + "\r\n";
        }
        Root.Write("drive_c/" + folder + "/prod.lst", list);
    }
    static void Expect(const TRun& run, int status) {
        EXPECT_EQ(run.Status, status) << run.Out << run.Err;
    }
    std::string Installed(const std::string& name, const std::string& dir = "ORV/P") const {
        return test::ReadFile(Root.DriveC() / dir / name);
    }

    test::TTestRoot Root;
    std::unique_ptr<TProgramRun> Run;
};

TEST_F(OrvEngineTest, RestoreBringsBackTheReplacedVersionAndUserFilesWhenAsked) {
    // The backup name is the template "oa" followed by both version numbers without their dots.
    ASSERT_TRUE(fs::exists(Root.DriveC() / "ORV/P/$BACKUP$/oa601602.bak"));
    // A copy of the installation, to restore once more with the user files.
    fs::copy(Root.DriveC() / "ORV/P", Root.DriveC() / "ORV/Q", fs::copy_options::recursive);

    const TRun offered = Engine({"restore", "C:\\ORV\\P"});
    Expect(offered, 0);
    // Without --to, restore only lists the versions it could go back to.
    EXPECT_EQ(offered.Out, "6.01: oa601602.bak\n");
    const TRun none = Engine({"restore", "C:\\ORV\\P", "--to", "5.99"});
    Expect(none, 1);
    // A refused restore leaves the installed files as they were.
    EXPECT_EQ(none.Out, "No backups lead from version 6.02 back to 5.99.\n");
    EXPECT_EQ(Installed("prog.exe"), "program 6.02");

    Expect(Engine({"restore", "C:\\ORV\\P", "--to", "6.01"}), 0);
    EXPECT_EQ(Installed("prog.exe"), "program 6.01");
    EXPECT_EQ(Installed("data.txt"), "data 6.01");
    // Without --user-files, user.ini keeps the text the user gave it under 6.02.
    EXPECT_EQ(Installed("user.ini"), "mine in 6.02");
    // Setup.ini came back too: the installation is 6.01 again.
    Expect(Engine({"restore", "C:\\ORV\\P"}), 0);
    // Back at 6.01 no older backup exists, so nothing is offered.
    EXPECT_EQ(Engine({"restore", "C:\\ORV\\P"}).Out, "");

    // Q was copied before any restore and so still holds the 6.02 files and the backup. This time
    // it goes back with user files.
    Expect(Engine({"restore", "C:\\ORV\\Q", "--to", "6.01", "--user-files"}), 0);
    EXPECT_EQ(Installed("prog.exe", "ORV/Q"), "program 6.01");
    // user.ini returns to the text it had when 6.02 replaced 6.01.
    EXPECT_EQ(Installed("user.ini", "ORV/Q"), "mine in 6.01");
}

TEST_F(OrvEngineTest, ADistributionBuiltFromTheInstallationInstallsTheSameFiles) {
    const TRun built = Engine({"build", "C:\\ORV\\P", "C:\\again"});
    Expect(built, 0);
    EXPECT_NE(built.Out.find("Построение дистрибутива версии 6.02 в каталоге C:\\again\\"),
              std::string::npos)
        << built.Out;
    Expect(Engine({"install", "C:\\again", "C:\\ORV\\R", "--yes"}), 0);
    Expect(Engine({"check", "C:\\ORV\\R"}), 0);
    EXPECT_EQ(Installed("prog.exe", "ORV/R"), "program 6.02");
    // The built distribution ships user.ini as first distributed, not the text the user gave it.
    EXPECT_EQ(Installed("user.ini", "ORV/R"), "settings as shipped");

    // Building is refused into the drive root, into the installation folder itself and into its
    // DISTR subfolder. Each refusal prints its own message.
    const struct {
        std::string Target;
        std::string Refusal;
    } refused[] = {
        {"C:\\", "Дистрибутив не может быть создан в этом каталоге"},
        {"C:\\ORV\\P", "Дистрибутив не может быть создан в каталоге установки программы"},
        {"C:\\ORV\\P\\DISTR", "Дистрибутив не может быть создан в каталоге, который содержит "
                              "файлы для построения дистрибутива"},
    };
    for (const auto& c : refused) {
        const TRun run = Engine({"build", "C:\\ORV\\P", c.Target});
        Expect(run, 1);
        EXPECT_EQ(run.Out, c.Refusal + "\n");
    }
    const TRun fromDistribution = Engine({"build", "C:\\v602", "C:\\again2"});
    Expect(fromDistribution, 1);
    EXPECT_NE(fromDistribution.Out.find("no installation"), std::string::npos);
    // A failed build from a distribution folder does not create its target folder.
    EXPECT_FALSE(fs::exists(Root.DriveC() / "again2"));
}

TEST_F(OrvEngineTest, RestoreAndBuildTakeTheirOwnArguments) {
    // Each line must exit with status 2. The lines miss a path or a --to value, add a positional
    // path, or give an option another command takes.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"restore"},
                                               {"restore", "C:\\ORV\\P", "--to"},
                                               {"restore", "C:\\ORV\\P", "C:\\ORV\\Q"},
                                               {"check", "C:\\ORV\\P", "--user-files"},
                                               {"build", "C:\\ORV\\P"},
                                               {"build", "C:\\ORV\\P", "C:\\a", "--to", "6.01"},
                                               {"update", "C:\\ORV\\P", "C:\\u.rnw", "--backups"}})
        EXPECT_EQ(Engine(args).Status, 2) << args[0];
}

} // namespace
} // namespace orv
