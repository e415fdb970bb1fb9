/*
 * Tests the shared setup helpers against an emulated machine root. It covers finding a product's
 * installation through records in orv.ini and its copy orv.cfg, and reading product facts from an
 * installation's Setup.ini. It also covers choosing, writing and erasing installation records, the
 * renew path kept in the registry or in orv.ini, the product-type table with its extension file,
 * the removal of stale uninstall entries, and help-file registration. Each test first writes its
 * files through the fixture's Root and only then calls the function under test, because the
 * functions read what is on the emulated disk at call time.
 */
#include "foundation/files/SysFolders.h"
#include "installer/engine/common/CommonIniFiles.h"
#include "installer/engine/common/DriveOptions.h"
#include "installer/engine/common/HelpFiles.h"
#include "installer/engine/common/InstalledProgramRecords.h"
#include "installer/engine/common/ProductInstallation.h"
#include "installer/engine/common/ProductTypes.h"
#include "installer/engine/common/RegistryValues.h"
#include "installer/engine/common/RenewPath.h"
#include "installer/engine/common/UninstallEntries.h"
#include "platform/files/Files.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/registry/PrivateProfile.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

class CommonSetup : public ::testing::Test {
protected:
    void SetUp() override { EmulatedRoot(); }

    // An installation of ORVAUTO in C:\<dir> with the version.
    void Install(const std::string& dir, const std::string& version) {
        // InstCfg.ini is written empty. Only the Setup.ini product section carries values:
        // ProductName1 "Auto <version>", Version and MainFile, which ReadProductInfo reads back.
        Root.Write("drive_c/" + dir + "/InstCfg.ini", "");
        // An empty version still writes a bare "Version=" line; the first test treats such an
        // installation as not installed.
        Root.Write("drive_c/" + dir + "/Setup.ini",
                   "[Products]\r\nProduct1=ORVAUTO\r\n[ORVAUTO]\r\nProductName1=Auto " + version +
                       "\r\nVersion=" + version + "\r\nMainFile=orvauto.exe\r\n");
    }
    std::string OrvIni() const { return test::ReadFile(Root.DriveC() / "windows" / "orv.ini"); }

    test::TTestRoot Root;
};

// Only sections whose ProductID matches take part, and the match ignores case, so ORVAUTO1 with
// "orvauto" counts. The OTHER section points at C:\A too, but its ID differs.
TEST_F(CommonSetup, FindsTheInstallationWithTheGreatestVersionText) {
    Install("A", "5.10");
    Install("B", "5.9");
    Install("C", ""); // no version: not installed
    Root.Write("drive_c/windows/orv.ini", "[ORVAUTO]\r\nProductID=ORVAUTO\r\nInstallPath=C:\\A\r\n"
                                          "[ORVAUTO1]\r\nProductID=orvauto\r\nInstallPath=C:\\B\r\n"
                                          "[ORVAUTO2]\r\nProductID=ORVAUTO\r\nInstallPath=C:\\C\r\n"
                                          "[OTHER]\r\nProductID=OTHER\r\nInstallPath=C:\\A\r\n");
    // Versions are compared as text. "5.9" and "5.10" agree up to the third character, where '9'
    // beats '1', so C:\B wins although 5.10 is numerically higher. C:\C drops out because its
    // version is empty.
    EXPECT_EQ(FindProductInstallation("ORVAUTO"), "C:\\B");
    const TProductInfo info = ReadProductInfo("C:\\B");
    EXPECT_TRUE(info.Found);
    EXPECT_EQ(info.Name, "Auto 5.9");
    EXPECT_EQ(info.Version, "5.9");
    // C's Setup.ini has an empty Version, so it is reported as not found.
    EXPECT_FALSE(ReadProductInfo("C:\\C").Found);
    // A's Setup.ini has no OTHER section, so asking for that product there fails even though
    // orv.ini points OTHER at C:\A.
    EXPECT_FALSE(ReadProductInfo("C:\\A", "OTHER").Found);
    // An unknown product gives an empty path, not an error.
    EXPECT_EQ(FindProductInstallation("NONE"), "");
}

TEST_F(CommonSetup, FallsBackToTheCopyMadeFromOrvIni) {
    Install("A", "1.0");
    // This orv.ini holds no installation record, only a Common value used to prove that the copy
    // was made.
    Root.Write("drive_c/windows/orv.ini", "[Common]\r\nLanguageID=$00000419\r\n");
    // "orv.cfg" does not exist yet: it is made from "orv.ini" before the search.
    EXPECT_EQ(FindProductInstallation("ORVAUTO"), "");
    // The copy lives under the common-files folder as ORV\orv.cfg.
    const std::string cfg = CommonCfgFileName();
    EXPECT_EQ(cfg, GetCommonFilesDir() + "\\ORV\\orv.cfg");
    // The Common value read from orv.cfg shows the copy carries orv.ini's contents.
    EXPECT_EQ(GetProfileString(cfg, "Common", "LanguageID", ""), "$00000419");

    // A record written only into orv.cfg is enough for the next search to find C:\A, so the search
    // reads the copy once it exists.
    WriteProfileString(cfg, "X", "ProductID", "ORVAUTO");
    WriteProfileString(cfg, "X", "InstallPath", "C:\\A");
    EXPECT_EQ(FindProductInstallation("ORVAUTO"), "C:\\A");
}

TEST_F(CommonSetup, ChoosesWritesAndErasesTheInstallationRecord) {
    Install("Other", "1.0");
    // ORVAUTO points at a folder with an installation. ORVAUTO1 points at C:\Deleted, where
    // nothing was written.
    Root.Write("drive_c/windows/orv.ini", "[ORVAUTO]\r\nInstallPath=C:\\Other\r\n"
                                          "[ORVAUTO1]\r\nInstallPath=C:\\Deleted\r\n");
    // ORVAUTO1 is expected for a new folder. ORVAUTO is held by the live installation in C:\Other,
    // while ORVAUTO1 names only an empty location.
    EXPECT_EQ(ChooseSectionName("ORVAUTO", "C:\\New\\"), "ORVAUTO1");
    // A path that matches the live installation apart from case and a trailing backslash gets that
    // installation's own section.
    EXPECT_EQ(ChooseSectionName("ORVAUTO", "c:\\other\\"), "ORVAUTO");
    // A product with no section at all gets its bare ID as the section name.
    EXPECT_EQ(ChooseSectionName("NEW", "C:\\New\\"), "NEW");

    // The path is passed with a trailing backslash. The record stores InstallPath without it, and
    // Distr as that path plus \DISTR.
    WriteInstalledProgramRecord("ORVAUTO1", "C:\\New\\", "ORVAUTO", "6.01");
    // The same record is expected in both orv.ini and orv.cfg.
    for (const std::string& file : {std::string("orv.ini"), CommonCfgFileName()}) {
        EXPECT_EQ(GetProfileString(file, "ORVAUTO1", "InstallPath", ""), "C:\\New");
        EXPECT_EQ(GetProfileString(file, "ORVAUTO1", "ProductID", ""), "ORVAUTO");
        EXPECT_EQ(GetProfileString(file, "ORVAUTO1", "Distr", ""), "C:\\New\\DISTR");
        EXPECT_EQ(GetProfileString(file, "ORVAUTO1", "Version", ""), "6.01");
    }
    // orv.cfg also holds the ORVAUTO section copied from orv.ini, not just the record written
    // above.
    EXPECT_NE(GetProfileString(CommonCfgFileName(), "ORVAUTO", "InstallPath", ""), "");
    // Erasing removes ORVAUTO1 from both files and leaves the neighbouring ORVAUTO section in
    // orv.ini alone.
    EraseInstalledProgramRecord("ORVAUTO1");
    EXPECT_EQ(GetProfileString("orv.ini", "ORVAUTO1", "Version", ""), "");
    EXPECT_EQ(GetProfileString(CommonCfgFileName(), "ORVAUTO1", "Version", ""), "");
    EXPECT_EQ(GetProfileString("orv.ini", "ORVAUTO", "InstallPath", ""), "C:\\Other");
}

TEST_F(CommonSetup, RenewPathFromTheRegistryElseFromOrvIni) {
    Root.Write("drive_c/windows/orv.ini", "[RenewPath]\r\nORVAUTO=C:\\Updates\r\n");
    // No registry value exists yet, so the RenewPath section of orv.ini answers.
    EXPECT_EQ(GetRenewPath("ORVAUTO"), "C:\\Updates");
    // SetRenewPath writes under HKCU Software\Orv\RenewPath. From then on the registry value is
    // returned, and the lookup ignores the case of the product ID.
    SetRenewPath("ORVAUTO", "D:\\New");
    EXPECT_EQ(GetRenewPath("orvauto"), "D:\\New");
    EXPECT_EQ(ReadRegistryText(TRootKey::CurrentUser, "Software\\Orv\\RenewPath", "ORVAUTO", ""),
              "D:\\New");
    // With no value in either the registry or orv.ini, the result is empty.
    EXPECT_EQ(GetRenewPath("OTHER"), "");
}

TEST_F(CommonSetup, ProductTypeTable) {
    // A fresh table already knows ORVAUTO at index 1, and the lookup ignores case. Index 0 means
    // "not found".
    TProductTypeTable table;
    EXPECT_EQ(table.IndexOf("orvauto"), 1);
    EXPECT_EQ(table.IndexOf("NONE"), 0);
    // Index 0 and an index past the table (54) both fall back to the maker's site. Only ORVAUTO
    // has a page of its own.
    EXPECT_EQ(table.WebPage(0), kMakerWebSite);
    EXPECT_EQ(table.WebPage(54), kMakerWebSite);
    EXPECT_EQ(table.WebPage(table.IndexOf("ORVAUTO")),
              "https://soft.orv.example/show_soft.php?actn=main_detail&templ=AU");
    // An unknown product gets the default the caller passes.
    EXPECT_EQ(table.DisplayName("NONE", "default"), "default");

    // 60 products listed, 55 installed: 53 slots filled, the rest ignored.
    std::string ext = "[Products]\r\n";
    std::string ini;
    // Of 60 listed products, P3 and P56..P59 are skipped, so 60 − 5 = 55 are installed, as the
    // comment above says.
    for (int i = 0; i < 60; ++i) {
        const std::string id = "P" + std::to_string(i);
        ext += std::to_string(i) + "=" + id + "\r\n";
        if (i == 3 || i >= 56)
            continue;
        Root.Write("drive_c/I/" + id + "/InstCfg.ini", "");
        Root.Write("drive_c/I/" + id + "/Setup.ini", "[" + id + "]\r\nProductName1=Name " + id +
                                                         "\r\nVersion=1\r\nMainFile=" + id +
                                                         ".exe\r\n");
        // Each installed product gets an orv.ini record pointing at its folder, through which the
        // table reaches its Setup.ini.
        ini += "[" + id + "]\r\nProductID=" + id + "\r\nInstallPath=C:\\I\\" + id + "\r\n";
    }
    // P1 gets a numeric group; P2 gets a non-numeric one, which tests the fallback.
    ext += "[P1]\r\nGroupIndex=2\r\n[P2]\r\nGroupIndex=x\r\n";
    Root.Write("drive_c/windows/orv.ini", ini);
    Root.Write("drive_c/COMMON/orvbar.ext", ext);
    // Loading the extension file replaces the built-in entries, so ORVAUTO is no longer found
    // afterwards.
    table.LoadExtensions("C:\\COMMON\\orvbar.ext");
    EXPECT_EQ(table.IndexOf("ORVAUTO"), 0);
    // Slots fill in list order from 1, skipping P3, which is not installed. P0→1, P1→2, P2→3, then
    // P4→4 up to P53→53. P54 and P55 are installed but find no free slot, so they give 0.
    EXPECT_EQ(table.IndexOf("P0"), 1);
    EXPECT_EQ(table.IndexOf("P3"), 0);
    EXPECT_EQ(table.IndexOf("P4"), 4);
    EXPECT_EQ(table.IndexOf("P53"), 53);
    EXPECT_EQ(table.IndexOf("P54"), 0);
    // Slot 2 is P1 with GroupIndex=2. Slot 3 is P2, whose "x" gives the default group, and so does
    // slot 1 (P0), which has no GroupIndex.
    EXPECT_EQ(table.Slot(2).Group, 2);
    EXPECT_EQ(table.Slot(3).Group, kDefaultProductGroup);
    EXPECT_EQ(table.Slot(1).Group, kDefaultProductGroup);
    // MainFile and the display name come from the product's Setup.ini, and the name lookup ignores
    // case.
    EXPECT_EQ(table.Slot(4).MainFile, "P4.exe");
    EXPECT_EQ(table.DisplayName("p4", ""), "Name P4");
    // An extension product has no page of its own, so it gets the maker's site.
    EXPECT_EQ(table.WebPage(4), kMakerWebSite);
}

TEST_F(CommonSetup, StaleUninstallEntriesGo) {
    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    // Only C:\Keep has its SETUP.EXE on disk; the other uninstall commands point at missing files.
    Root.Write("drive_c/Keep/SETUP.EXE", "");
    // Each entry is an HKLM Uninstall subkey with an UninstallString and a Publisher.
    const auto entry = [&](const std::string& name, const std::string& command,
                           const std::string& publisher) {
        WriteRegistryStrings(TRootKey::LocalMachine, key + name,
                             {{"UninstallString", command}, {"Publisher", publisher}});
    };
    entry("ORVAUTO", "C:\\New\\SETUP.EXE", "ООО \"ОРВ\"");
    entry("OLD", "c:\\new\\setup.exe", "Someone");
    entry("GONE", "C:\\Gone\\SETUP.EXE", "ORVSETUP");
    entry("ALIVE", "C:\\Keep\\SETUP.EXE", "ООО \"ОРВ\"");
    entry("FOREIGN", "C:\\Gone\\x.exe", "Someone");
    // Expected outcomes: ORVAUTO, the product's own key, stays. OLD goes because its command
    // equals the new setup path apart from case. GONE goes because its file is missing and its
    // publisher is ORVSETUP. ALIVE stays because its setup file exists. FOREIGN stays although its
    // file is missing, because its publisher is neither of those.
    RemoveStaleUninstallEntries("orvauto", "C:\\New\\SETUP.EXE");
    for (const auto& [name, kept] : std::vector<std::pair<std::string, bool>>{{"ORVAUTO", true},
                                                                              {"OLD", false},
                                                                              {"GONE", false},
                                                                              {"ALIVE", true},
                                                                              {"FOREIGN", true}})
        EXPECT_EQ(RegKeyExists(TRootKey::LocalMachine, key + name), kept) << name;
}

TEST_F(CommonSetup, HelpFilesAndDriveOptions) {
    Root.Write("drive_c/ORV/COMMON/OrvBar.hlp", "");
    // Registering an existing help file stores its folder, without a trailing backslash, under the
    // file name as the value name.
    RegisterHelpFile("C:\\ORV\\COMMON\\OrvBar.hlp", true);
    EXPECT_EQ(ReadRegistryText(TRootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\HTML Help",
                               "OrvBar.hlp", ""),
              "C:\\ORV\\COMMON");
    // A help file that is not on disk is not registered, so the caller's default "-" comes back.
    RegisterHelpFile("C:\\ORV\\COMMON\\None.hlp", true);
    EXPECT_EQ(ReadRegistryText(TRootKey::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\HTML Help",
                               "None.hlp", "-"),
              "-");
    // Even for a file that was never created, FindHelpFile returns a path ending in \COMMON\x.hlp.
    EXPECT_TRUE(FindHelpFile("x.hlp").ends_with("\\COMMON\\x.hlp"));

    // For C:\ORV with STARTUP, the command comes back unchanged.
    std::string command = "setup.exe";
    AppendDriveOption("C:\\ORV", "STARTUP", command);
    EXPECT_EQ(command, "setup.exe");
}

} // namespace
} // namespace orv
