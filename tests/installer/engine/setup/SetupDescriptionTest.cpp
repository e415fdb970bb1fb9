/*
 * Checks how a setup description is read from Setup.ini and how the install config is written and
 * read back, on an emulated root where files written under drive_c appear as C: paths. Each
 * description test writes Setup.ini through WriteSetup, which converts the product part to code
 * page 1251 and appends the language sections unchanged. It then calls ReadSetupDescriptionFile
 * and compares the fields. Failure turns the reader's EOrvError into its message so whole error
 * texts can be compared. The last test writes InstCfg.ini with WriteInstallConfig, inspects its
 * keys with GetProfileString and reads it back with ReadInstallConfig.
 */
#include "installer/engine/setup/SetupDescription.h"

#include "foundation/core/Errors.h"
#include "installer/engine/setup/InstallRecords.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/registry/PrivateProfile.h"
#include "platform/registry/Registry.h"
#include "platform/text/CodePage1251.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

class SetupDescriptionTest : public ::testing::Test {
protected:
    // Runs before each test; the tests then name files by their C: paths while Root writes them
    // under drive_c.
    void SetUp() override { EmulatedRoot(); }
    // Setup.ini of C:\distr: the product part in code page 1251, the
    // language sections (`utf8`) in UTF-8.
    std::string WriteSetup(std::string_view cp1251Part, std::string_view utf8 = "") {
        // The two parts are joined byte for byte, so language sections always follow the product
        // part; the returned path is the same file as seen on the emulated C: drive.
        Root.Write("drive_c/distr/Setup.ini", Utf8ToCp1251(cp1251Part) + std::string(utf8));
        return "C:\\distr\\Setup.ini";
    }
    // Returns the EOrvError message of a failed read, or an empty string when the file reads
    // without error; other exception types propagate and fail the test.
    std::string Failure(const std::string& file) {
        try {
            ReadSetupDescriptionFile(file, "");
        } catch (const EOrvError& e) {
            return e.what();
        }
        return "";
    }
    test::TTestRoot Root;
};

// The smallest description that reads: Products names the section, which holds ProductName1,
// Version and FilesLst. Dropping Version, or pointing Product1 at a missing section, fails, as the
// third test shows.
constexpr std::string_view kMinimal = "[Products]\r\nProduct1=ORVAUTO\r\n[ORVAUTO]\r\n"
                                      "ProductName1=Калькулятор\r\nVersion=6.01\r\n"
                                      "FilesLst=orvauto.lst\r\n";

TEST_F(SetupDescriptionTest, MissingValuesTakeTheirDefaults) {
    const TSetupDescription d = ReadSetupDescriptionFile(WriteSetup(kMinimal), "");
    EXPECT_EQ(d.ProductSection, "ORVAUTO");
    EXPECT_EQ(d.ProductName, "Калькулятор");
    EXPECT_EQ(d.TargetGroup, "ORV");
    EXPECT_EQ(d.DefaultDir, "\\ORV\\ORVAUTO");
    EXPECT_EQ(d.DefaultInstallDir, "\\Program Files\\ORV\\ORVAUTO");
    EXPECT_EQ(d.BeforeInstallInfo, "Подготовка установки программы");
    EXPECT_EQ(d.AfterInstallInfo, "Завершение установки программы");
    EXPECT_EQ(d.BeforeDeleteInfo, "Подготовка удаления программы");
    EXPECT_EQ(d.Publisher, "ООО «ОРВ»");
    EXPECT_FALSE(d.Url.empty());
    // With no links in the file, HelpLink and URLUpdateInfo take the value of Url.
    EXPECT_EQ(d.HelpLink, d.Url);
    EXPECT_EQ(d.URLUpdateInfo, d.Url);
    EXPECT_FALSE(d.GenDistrBeforeUpgrade);
}

TEST_F(SetupDescriptionTest, TheLanguageSectionIsUtf8AndFallsBackToTheProductSection) {
    const std::string file =
        WriteSetup(std::string(kMinimal) + "TargetGroup=ОРВ\r\nUnregOleFiles=1\r\n",
                   "[$00000409]\r\nProductName1=Calculator «Auto»\r\nVersion=\r\n");
    // Reading with language $00000409 takes ProductName1 from that section. Its empty Version
    // counts as missing, so 6.01 comes from the product section. TargetGroup and UnregOleFiles,
    // which the language section lacks, come from there too.
    const TSetupDescription d = ReadSetupDescriptionFile(file, "$00000409");
    EXPECT_EQ(d.ProductName, "Calculator «Auto»");
    EXPECT_EQ(d.Version, "6.01");
    EXPECT_EQ(d.TargetGroup, "ОРВ");
    EXPECT_TRUE(d.UnregOleFiles);
}

TEST_F(SetupDescriptionTest, AnIncompleteDescriptionNamesItsFile) {
    const std::string bad = "Неправильный формат файл \"C:\\distr\\Setup.ini\"";
    // The first case lacks Version, the second names an absent section in Product1, and the third
    // is not an INI at all. All three give one message naming the file, while a file that does not
    // exist gives its own message.
    EXPECT_EQ(Failure(WriteSetup("[Products]\r\nProduct1=ORVAUTO\r\n[ORVAUTO]\r\n"
                                 "ProductName1=A\r\nFilesLst=a.lst\r\n")),
              bad);
    EXPECT_EQ(Failure(WriteSetup("[Products]\r\nProduct1=MISSING\r\n[ORVAUTO]\r\n"
                                 "ProductName1=A\r\nVersion=1\r\nFilesLst=a.lst\r\n")),
              bad);
    EXPECT_EQ(Failure(WriteSetup("garbage\r\n\xff\xfe[[[\r\n")), bad);
    EXPECT_EQ(Failure("C:\\nowhere\\Setup.ini"), "Файл \"C:\\nowhere\\Setup.ini\" не найден");
}

TEST_F(SetupDescriptionTest, TheDefaultDirectoryDropsTheDriveOfProgramFiles) {
    // ProgramFilesDir is set on drive D:, yet the expected results carry no drive, so only the
    // part after the drive is kept.
    RegSetValue(TRootKey::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                "ProgramFilesDir", TRegValue::String("D:\\Program Files"));
    const struct {
        std::string_view DefaultDir;
        std::string_view Expected;
    } cases[] = {
        {"C:\\Program Files\\X", "C:\\Program Files\\X"},
        {"ORV\\X", "\\Program Files\\ORV\\X"},
        {"  \\ORV\\ORVAUTO ", "\\Program Files\\ORV\\ORVAUTO"},
        {"", ""},
    };
    // A path with a drive stays as given. A relative one gains a leading backslash and the
    // \Program Files prefix, so ORV\X becomes \Program Files\ORV\X. Surrounding spaces are trimmed
    // first, and an empty DefaultDir stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(DefaultInstallDirFor(c.DefaultDir), c.Expected) << c.DefaultDir;
}

TEST_F(SetupDescriptionTest, InstallConfigKeepsTheBaseKeysAndChangedOptions) {
    fs::create_directories(Root.DriveC() / "prog");
    // The folder ends with a backslash here and not in ReadInstallConfig below, so both spellings
    // reach one file; the third and fourth values show up as BackupFiles=1 and OrvRenewService=0.
    WriteInstallConfig("C:\\prog\\", "ORVAUTO", {"ORVAUTO1", "Мои", true, false});
    const std::string file = "C:\\prog\\InstCfg.ini";
    // Options and Distr are written although the config passed none; Distr is the target folder
    // plus DISTR.
    EXPECT_EQ(GetProfileString(file, "ORVAUTO", "Options", ""), "* REDISTR");
    EXPECT_EQ(GetProfileString(file, "ORVAUTO", "Distr", ""), "C:\\prog\\DISTR");
    EXPECT_EQ(GetProfileString(file, "ORVAUTO", "BackupFiles", ""), "1");
    EXPECT_EQ(GetProfileString(file, "ORVAUTO", "OrvRenewService", ""), "0");
    const TInstallConfig read = ReadInstallConfig("C:\\prog", "ORVAUTO", "ORV");
    EXPECT_EQ(read.SectionName, "ORVAUTO1");
    EXPECT_EQ(read.GroupName, "Мои");
    EXPECT_TRUE(read.BackupFiles);
    // A section absent from the file takes its own name as SectionName and the group passed in as
    // GroupName.
    const TInstallConfig defaults = ReadInstallConfig("C:\\prog", "OTHER", "ORV");
    EXPECT_EQ(defaults.SectionName, "OTHER");
    EXPECT_EQ(defaults.GroupName, "ORV");
}

} // namespace
} // namespace orv
