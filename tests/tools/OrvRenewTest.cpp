/*
 * Tests the update maker end to end on an emulated machine. The fixture builds two versions of one
 * product as distributions in C:\v1 and C:\v2, each with a Setup.ini, a cp1251 file list prod.lst,
 * and some files packed into zip archives. The tests install both versions, make an update file
 * from the pair with RunOrvRenew, apply it with RunOrvEngine to the older installation, and
 * compare the result with the newer one. Both tools run in-process, with their output and error
 * streams captured. Bad arguments are expected to end with status 2, and unusable folders or files
 * with status 1.
 */
#include "OrvRenew.h"

#include "OrvEngine.h"
#include "foundation/core/Crc_32.h"
#include "foundation/run/ProgramRun.h"
#include "installer/engine/archives/ZipArchive.h"
#include "installer/engine/archives/ZipWriter.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/text/CodePage1251.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace orv {
namespace {

namespace fs = std::filesystem;

// One product file as the fixture lays it out. An empty Arc keeps the file loose in the
// distribution folder; a non-empty Arc packs it into that archive.
struct TFile {
    std::string Name;
    std::string Bytes;
    std::string Values; // the list line's pairs after Len and CRC
    std::string Arc;
};

// Exit status and the captured output and error streams of one in-process tool run.
struct TRun {
    int Status;
    std::string Out;
    std::string Err;
};

// Pseudo-random bytes that a patch finds again after small edits.
std::string Program(unsigned seed, std::size_t size) {
    // The same seed always gives the same bytes, so prog.exe in both versions starts from
    // identical content.
    std::string bytes(size, '\0');
    unsigned state = seed;
    for (char& byte : bytes) {
        // Each step advances the state with a fixed multiply and add, and the byte is taken from
        // bits 16 and up of the state.
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

// Two versions of a product as distributions in C:\v1 and C:\v2, their
// installations, and update files made from them with orvrenew, applied
// with orvengine.
class OrvRenewTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        Run = std::make_unique<TProgramRun>(ESettingsChoice::None, "C:\\setup\\orvsetup.exe");
        // program2 has six bytes overwritten at offset 30000 and then eight bytes inserted at
        // offset 100. The insertion moves "edited" to offset 30008, so the patch must find
        // matching blocks at shifted positions.
        const std::string program = Program(1, 60000);
        std::string program2 = program;
        program2.replace(30000, 6, "edited");
        program2.insert(100, "inserted");
        // The pair covers each kind of change: prog.exe is patched, small.dat changes content,
        // same.txt and user.ini stay equal, flags.txt changes only its St value, gone.txt becomes
        // St=D, shared.dll lives in ..\COMMON, and new file.txt appears only in 1.01 in a quoted
        // folder with a space.
        Distribution("v1", "1.00",
                     {{"prog.exe", program, "St=ko", "main"},
                      {"small.dat", "small 1", "St=o", ""},
                      {"same.txt", "same in both", "St=o", ""},
                      {"flags.txt", "flags change", "St=o", "main"},
                      {"user.ini", "user settings", "St=R", ""},
                      {"gone.txt", "dropped in 1.01", "St=o", ""},
                      {"shared.dll", "common 1", "St=Co Dir=..\\COMMON", ""}});
        Distribution("v2", "1.01",
                     {{"prog.exe", program2, "St=ko", "main"},
                      {"small.dat", "small 2", "St=o", ""},
                      {"same.txt", "same in both", "St=o", ""},
                      {"flags.txt", "flags change", "St=oI", "main"},
                      {"user.ini", "user settings", "St=R", ""},
                      {"gone.txt", "", "St=D", ""},
                      {"shared.dll", "common 2", "St=Co Dir=..\\COMMON", ""},
                      {"new file.txt", "added in 1.01", "St=o Dir=\"sub dir\"", "more"}});
    }
    void TearDown() override { Run.reset(); }

    void Distribution(const std::string& folder, const std::string& version,
                      const std::vector<TFile>& files) {
        // Setup.ini names the product PROD and its list prod.lst. The Version value is what the
        // expected renew.cmd reports as "Version 1.00 1.01".
        const std::string setup = "[Products]\r\nProduct1=PROD\r\n[PROD]\r\nProductName1=Prod\r\n"
                                  "Version=" +
                                  version + "\r\nFilesLst=prod.lst\r\n";
        // Setup.ini heads the list with its own Len and CRC and is written loose, never archived.
        std::string list = Line({"Setup.ini", setup, "St=o", ""});
        Root.Write("drive_c/" + folder + "/Setup.ini", setup);
        std::map<std::string, std::vector<std::string>> archives;
        for (const TFile& file : files) {
            list += Line(file);
            // A deleted file gets a list line but no file on disk.
            if (file.Values.find("St=D") != std::string::npos)
                continue;
            Root.Write("drive_c/" + folder + "/" + file.Name, file.Bytes);
            if (!file.Arc.empty())
                archives[file.Arc].push_back(file.Name);
        }
        // Each archive is a zip in the distribution folder named after its Arc value, holding
        // entries under their plain names. The loose copies are removed afterwards, so those files
        // exist only inside the zip. The writer takes Windows paths, while the removal uses host
        // paths below DriveC.
        for (const auto& [arc, names] : archives) {
            const std::string dir = "C:\\" + folder + "\\";
            TZipWriter writer(dir + arc + ".zip");
            for (const std::string& name : names)
                writer.AddFile(dir + name, name);
            writer.Close();
            for (const std::string& name : names)
                fs::remove(Root.DriveC() / folder / name);
        }
        // The list is written last, once every line is known, and converted from UTF-8 to code
        // page 1251.
        Root.Write("drive_c/" + folder + "/prod.lst", Utf8ToCp1251(list));
    }
    // Builds one list line. For example, small.dat in v1 becomes "small.dat" Len=7 CRC=… St=o,
    // followed by CRLF. A St=D line carries no Len or CRC, and Arc=… is appended last.
    static std::string Line(const TFile& file) {
        const bool deleted = file.Values.find("St=D") != std::string::npos;
        std::string line = "\"" + file.Name + "\"";
        if (!deleted)
            line += " Len=" + std::to_string(file.Bytes.size()) +
                    " CRC=" + Crc32Text(Crc32(file.Bytes));
        line += " " + file.Values;
        if (!file.Arc.empty())
            line += " Arc=" + file.Arc;
        return line + "\r\n";
    }
    static TRun Engine(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int status = RunOrvEngine(args, out, err);
        return {status, out.str(), err.str()};
    }
    static TRun Renew(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int status = RunOrvRenew(args, out, err);
        return {status, out.str(), err.str()};
    }
    void Install(const std::string& distr, const std::string& dir) {
        const TRun run = Engine({"install", distr, dir, "--yes"});
        ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
    }
    // Every file below the two folders (C:\A holds C:\A\PROD and C:\A\COMMON)
    // byte for byte, but the record of where the installation is registered.
    void ExpectSameTree(const std::string& a, const std::string& b) {
        // Maps each file's path, relative to the folder, to its bytes. InstCfg.ini is skipped at
        // any depth.
        const auto files = [this](const std::string& folder) {
            std::map<std::string, std::string> found;
            const fs::path base = Root.DriveC() / folder;
            for (const auto& entry : fs::recursive_directory_iterator(base))
                if (entry.is_regular_file() && entry.path().filename() != "InstCfg.ini")
                    found[fs::relative(entry.path(), base).string()] = test::ReadFile(entry.path());
            return found;
        };
        const auto left = files(a);
        const auto right = files(b);
        // The size comparison together with the lookup of every right-side name catches both
        // missing and extra files.
        EXPECT_EQ(left.size(), right.size());
        for (const auto& [name, bytes] : right) {
            const auto other = left.find(name);
            if (other == left.end())
                ADD_FAILURE() << name << " is missing in " << a;
            else
                EXPECT_TRUE(other->second == bytes) << name << " differs";
        }
    }

    test::TTestRoot Root;
    std::unique_ptr<TProgramRun> Run;
};

TEST_F(OrvRenewTest, AnUpdateMadeFromTwoDistributionsGivesTheNewInstallation) {
    Install("C:\\v1", "C:\\A\\PROD");
    Install("C:\\v2", "C:\\B\\PROD");

    // The arguments are the old distribution, the new distribution and the output file.
    const TRun made = Renew({"C:\\v1", "C:\\v2", "C:\\upd\\prod.rnw"});
    ASSERT_EQ(made.Status, 0) << made.Err;
    EXPECT_NE(made.Out.find("Renew prog.exe (patch of "), std::string::npos) << made.Out;
    TZipArchive update("C:\\upd\\prod.rnw");
    EXPECT_TRUE(update.End().Comment.starts_with("CRC32="));
    // The expected command list has no line for same.txt or user.ini, which are unchanged.
    // flags.txt gets Change because only its St value differs, and prog.exe gets Renew from a
    // patch stored under $RENEW$.
    EXPECT_EQ(update.Read("renew.cmd", 4096), "Version 1.00 1.01\r\n"
                                              "Copy Setup.ini\r\n"
                                              "Renew $RENEW$\\prog.exe.rdf prog.exe\r\n"
                                              "Copy small.dat\r\n"
                                              "Change flags.txt\r\n"
                                              "Copy ..\\COMMON\\shared.dll\r\n"
                                              "Copy \"sub dir\\new file.txt\"\r\n");
    // The patch for the two 60000-byte versions must stay under 1000 bytes.
    EXPECT_LT(update.Read("$RENEW$/prog.exe.rdf", 1 << 20).size(), 1000u);

    // The update is applied to A, after which A's tree must equal B's and the engine's check must
    // pass.
    const TRun applied = Engine({"update", "C:\\A\\PROD", "C:\\upd\\prod.rnw", "--yes"});
    ASSERT_EQ(applied.Status, 0) << applied.Out << applied.Err;
    ExpectSameTree("A", "B");
    EXPECT_EQ(Engine({"check", "C:\\A\\PROD"}).Status, 0);
}

TEST_F(OrvRenewTest, AnUpdateMadeFromTwoInstallationsTravelsInVolumes) {
    Install("C:\\v1", "C:\\A\\PROD");
    Install("C:\\v2", "C:\\B\\PROD");

    // Installations rather than distributions are used as sources here. With 1K volumes no .rnw
    // file is expected, the first volume .rn1 must be exactly 1024 bytes, and the engine is given
    // that first volume.
    const TRun made =
        Renew({"C:\\A\\PROD", "C:\\B\\PROD", "C:\\upd\\inst.rnw", "--volume-size", "1K"});
    ASSERT_EQ(made.Status, 0) << made.Err;
    EXPECT_NE(made.Out.find("volumes"), std::string::npos) << made.Out;
    EXPECT_FALSE(fs::exists(Root.DriveC() / "upd/inst.rnw"));
    EXPECT_EQ(fs::file_size(Root.DriveC() / "upd/inst.rn1"), 1024u);

    const TRun applied = Engine({"update", "C:\\A\\PROD", "C:\\upd\\inst.rn1", "--yes"});
    ASSERT_EQ(applied.Status, 0) << applied.Out << applied.Err;
    ExpectSameTree("A", "B");
}

TEST_F(OrvRenewTest, FoldersThatAreNoVersionOfAProductAreRefused) {
    Install("C:\\v1", "C:\\A\\PROD");
    // A missing output path, --volume-size without a value, a zero volume size and an unknown
    // option are each expected to end with status 2.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"C:\\v1", "C:\\v2"},
             {"C:\\v1", "C:\\v2", "C:\\u.rnw", "--volume-size"},
             {"C:\\v1", "C:\\v2", "C:\\u.rnw", "--volume-size", "0"},
             {"C:\\v1", "C:\\v2", "C:\\u.rnw", "--swap"}})
        EXPECT_EQ(Renew(args).Status, 2);

    // A source folder without Setup.ini ends with status 1 and names the missing file.
    const TRun none = Renew({"C:\\none", "C:\\v2", "C:\\upd\\u.rnw"});
    EXPECT_EQ(none.Status, 1);
    EXPECT_NE(none.Err.find("Файл \"C:\\none\\Setup.ini\" не найден"), std::string::npos)
        << none.Err;

    // An installed file that is not what its list says cannot be patched from.
    Root.Write("drive_c/A/PROD/prog.exe", "edited by someone");
    const TRun edited = Renew({"C:\\A\\PROD", "C:\\v2", "C:\\upd\\u.rnw"});
    EXPECT_EQ(edited.Status, 1);
    EXPECT_NE(edited.Err.find("C:\\A\\PROD\\prog.exe: the file does not have the length and CRC"),
              std::string::npos)
        << edited.Err;
    // A failed run must leave no output file behind.
    EXPECT_FALSE(fs::exists(Root.DriveC() / "upd/u.rnw"));
}

} // namespace
} // namespace orv
