/*
 * Runs whole installs, upgrades and restores of a five-file product through TOrvSetup on the
 * emulated drive, with backups on, and checks what the backup archives hold after runs that
 * finish, are aborted by the user, or are killed mid-copy. MakeVersion writes a distribution whose
 * file contents name their version, and Install runs it with an optional stop at a chosen file.
 * Installation reopens the installed product as a later operation would, and Restore follows the
 * restore chain back to a version. Each test gets a TProgramRun before any engine, and TearDown
 * drops it.
 */
#include "foundation/core/Crc_32.h"
#include "foundation/core/Errors.h"
#include "foundation/run/ProgramRun.h"
#include "installer/engine/archives/ZipArchive.h"
#include "installer/engine/backup/BackupZip.h"
#include "installer/engine/backup/PendingBackup.h"
#include "installer/engine/common/UserAbort.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 5;

// Upgrades of a product of five files that every version changes (named to
// be copied after the setup description in list order), with
// backups on, stopped at a chosen file: by the user, or by a kill.
class UpgradeBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        Run = std::make_unique<TProgramRun>(ESettingsChoice::None, "C:\\setup\\orvsetup.exe");
    }
    void TearDown() override { Run.reset(); }

    static std::string Bytes(int file, const std::string& version) {
        // The contents name both the file and the version, so every installed file shows which
        // version it came from.
        return "file " + std::to_string(file) + " of " + version;
    }
    fs::path Installed() const { return Root.DriveC() / "ORV/UP"; }
    std::string InstalledFile(int file) const {
        return test::ReadFile(Installed() / ("u" + std::to_string(file) + ".txt"));
    }
    // The distribution of `version` in C:\distr.
    void MakeVersion(const std::string& version) {
        fs::remove_all(Root.DriveC() / "distr");
        std::string lines;
        const auto add = [&](const std::string& name, const std::string& bytes,
                             const std::string& flags) {
            Root.Write("drive_c/distr/" + name, bytes);
            // Each list line gives the name, its length, its CRC32 as text and the flags, ending
            // in CRLF.
            lines += name + " Len=" + std::to_string(bytes.size()) +
                     " CRC=" + Crc32Text(Crc32(bytes)) + " " + flags + "\r\n";
        };
        for (int i = 1; i <= kFiles; ++i)
            add("u" + std::to_string(i) + ".txt", Bytes(i, version), "St=o");
        add("Setup.ini",
            "[Products]\r\nProduct1=UP\r\n[UP]\r\nProductName1=Up\r\nVersion=" + version +
                "\r\nFilesLst=up.lst\r\nTmpl=up\r\n",
            "St=o");
        Root.Write("drive_c/distr/up.lst", lines);
    }
    // Installs the distribution; `stopAt` ("u3.txt") stops the run when that
    // file is about to be copied, with `stop`.
    template <typename Stop = void (*)(int&)>
    void Install(
        const std::string& stopAt = {}, Stop stop = [](int& abort) { abort = 1; }) {
        TOrvSetup engine("C:\\distr");
        engine.Silent = true;
        // Progress text ending in stopAt calls stop; the default one sets abort, which the retry
        // test expects to surface as EUserAbort.
        engine.OnProgress = [&](const std::string&, const std::string& text, int& abort, int,
                                const std::string&) {
            if (!stopAt.empty() && text.ends_with(stopAt))
                stop(abort);
        };
        engine.ReadSetupDescription(false);
        engine.SetOperation(opInstall);
        // Backups must be on before InstallProgram, so that an upgrade copies what it replaces.
        engine.BackupFiles = true;
        engine.InstallProgram("C:\\ORV\\UP", "");
    }
    // An engine on the installation, as the next operation opens it.
    static std::unique_ptr<TOrvSetup> Installation() {
        auto engine = std::make_unique<TOrvSetup>("C:\\ORV\\UP");
        engine->Silent = true;
        engine->ReadSetupDescription(false);
        return engine;
    }
    void Restore(const std::string& version) {
        auto engine = Installation();
        engine->SetOperation(opRestore);
        const auto chain = engine->FindRestoreChainTo(version);
        ASSERT_NE(chain, nullptr) << "no way back to " << version;
        // RestoreChain runs only on a chain that was found; the assertion above ends the helper
        // otherwise.
        engine->RestoreChain(*chain, false);
    }
    void ExpectFilesOf(const std::string& version) const {
        for (int i = 1; i <= kFiles; ++i)
            EXPECT_EQ(InstalledFile(i), Bytes(i, version)) << i;
    }
    // Reads the version from the installation's own records, the way the next operation sees it.
    std::string InstalledVersion() const { return Installation()->Version; }

    test::TTestRoot Root;
    std::unique_ptr<TProgramRun> Run;
};

TEST_F(UpgradeBackupTest, AKilledUpgradeLeavesTheOldBytesOfWhatItReplaced) {
    MakeVersion("1.01");
    Install();
    MakeVersion("1.02");
    // Killed as the third file is about to be replaced: nothing runs after.
    ASSERT_FALSE(test::RunInChildren(1, [&](int) { Install("u3.txt", [](int&) { ::_exit(9); }); }));
    EXPECT_EQ(InstalledFile(1), Bytes(1, "1.02"));
    // u3 was never reached, so it still has its 1.01 bytes while u1 already has 1.02.
    EXPECT_EQ(InstalledFile(3), Bytes(3, "1.01"));
    EXPECT_EQ(InstalledVersion(), "1.01"); // the records come last

    // The restore works from the copies the killed run took before it died, and the pending mark
    // is gone afterwards.
    Restore("1.01");
    ExpectFilesOf("1.01");
    EXPECT_FALSE(fs::exists(Installed() / "$BACKUP$/up101102.bak.pending"));
}

TEST_F(UpgradeBackupTest, ARetryAfterAnAbortAddsToTheBackupAndKeepsTheFirstCopies) {
    MakeVersion("1.01");
    Install();
    MakeVersion("1.02");
    // The aborted run replaces u1 and u2 before it stops at u3.
    EXPECT_THROW(Install("u3.txt"), EUserAbort);
    EXPECT_EQ(InstalledVersion(), "1.01");
    // The retry finds u1 and u2 already at 1.02, yet the archive must still hold their 1.01 bytes
    // from the first attempt.
    Install();
    EXPECT_EQ(InstalledVersion(), "1.02");
    EXPECT_FALSE(fs::exists(Installed() / "$BACKUP$/up101102.bak.pending"));

    TZipArchive archive("C:\\ORV\\UP\\$BACKUP$\\up101102.bak");
    for (int i = 1; i <= kFiles; ++i) {
        const std::string name = "u" + std::to_string(i) + ".txt";
        EXPECT_EQ(archive.Read(name, 1000), Bytes(i, "1.01")) << name;
    }
    Restore("1.01");
    ExpectFilesOf("1.01");
    EXPECT_EQ(InstalledVersion(), "1.01");
}

TEST_F(UpgradeBackupTest, TheNextUpgradeOfAFinishedOneReplacesItsArchive) {
    MakeVersion("1.01");
    Install();
    MakeVersion("1.02");
    Install();
    Restore("1.01");
    // With u1 absent, the new upgrade has nothing of it to back up, so an archive merged with the
    // old one would still hold u1.
    fs::remove(Installed() / "u1.txt"); // this time there is nothing to keep of it
    Install();
    const std::vector<std::string> members =
        TZipArchive("C:\\ORV\\UP\\$BACKUP$\\up101102.bak").MemberNames();
    EXPECT_EQ(std::count(members.begin(), members.end(), "u1.txt"), 0);
    // u2 is stored exactly once, from the new run.
    EXPECT_EQ(std::count(members.begin(), members.end(), "u2.txt"), 1);
}

TEST_F(UpgradeBackupTest, ARestoreStoppedHalfWayCanBeRunAgain) {
    MakeVersion("1.01");
    Install();
    MakeVersion("1.02");
    Install();
    {
        auto engine = Installation();
        engine->SetOperation(opRestore);
        engine->OnProgress = [](const std::string&, const std::string& text, int& abort, int,
                                const std::string&) {
            if (text.ends_with("u3.txt"))
                abort = 1;
        };
        const auto chain = engine->FindRestoreChainTo("1.01");
        ASSERT_NE(chain, nullptr);
        // An abort during a restore surfaces as EOrvError and leaves the recorded version at 1.02,
        // so the second Restore starts again from that state.
        EXPECT_THROW(engine->RestoreChain(*chain, false), EOrvError);
    }
    EXPECT_EQ(InstalledVersion(), "1.02");
    Restore("1.01");
    ExpectFilesOf("1.01");
    EXPECT_EQ(InstalledVersion(), "1.01");
}

TEST_F(UpgradeBackupTest, VersionsCompareAsTheBackupNamesDo) {
    MakeVersion("9.99");
    Install();
    MakeVersion("10.05");
    Install();
    // 9.99 to 10.05 counts as an upgrade, so a backup is made under a name with 999 and 1005.
    EXPECT_TRUE(fs::exists(Installed() / "$BACKUP$/up9991005.bak"));
}

// What a run killed while copying leaves: copies with their names, a name
// whose copy never came and a copy whose name never came.
TEST_F(UpgradeBackupTest, TheNextOperationTakesInTheCopiesAKilledRunLeft) {
    Root.Write("drive_c/P/a.txt", "a old");
    Root.Write("drive_c/P/b.txt", "b old");
    const std::string archive = "C:\\P\\$BACKUP$\\up101102.bak";
    TPendingBackup pending(archive);
    // Start places the mark of an unfinished run, and each Add stores a copy at that moment.
    pending.Start();
    pending.Add("C:\\P\\a.txt", "a.txt");
    pending.Add("C:\\P\\b.txt", "b.txt");
    // Hand-written leftovers of a kill: a name with no copy and a copy with no name.
    Root.Write("drive_c/P/$BACKUP$/up101102.bak.pending/3.name", "c.txt");
    Root.Write("drive_c/P/$BACKUP$/up101102.bak.pending/4.data", "d old");
    // Overwriting a.txt after its Add must not change what the archive gets.
    Root.Write("drive_c/P/a.txt", "a new");

    TOrvSetup engine("");
    engine.SetInstallDir("C:\\P");
    // With only the installation folder set, the pending copies become archive members, and the
    // entries that lack a name or data are left out.
    engine.CompleteUnfinishedBackups();
    TZipArchive done(archive);
    EXPECT_EQ(done.MemberNames(), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(done.Read("a.txt", 100), "a old");
    // The mark of the unfinished run stays, its copies are in the archive.
    EXPECT_TRUE(pending.Started());
    EXPECT_TRUE(pending.Copies().empty());
}

} // namespace
} // namespace orv
