/*
 * Tests for the install form's model: how it proposes the install directory from the remembered
 * drive settings, how UNC paths and service mode lock the drive and directory controls, and when
 * the check boxes are enabled or stored. They also cover the drive list and its free-space text
 * filled from a worker thread, the caption table, the header picture choice and the help file
 * lookup. Each model comes from the fixture's Start(), which reads the ini values written just
 * before it, so the tests write settings first and then start.
 */
#include "foundation/localisation/OrvLang.h"
#include "foundation/settings/OrvIni.h"
#include "installer/app/mainform/HeaderPicture.h"
#include "installer/app/mainform/MainFormTexts.h"
#include "tests/installer/app/mainform/MainFormFixture.h"

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

namespace orv::test {
namespace {

using MainFormModel = TMainFormModelTest;

// Each case writes a remembered base path and checks how it splits into a drive and a directory.
// "D:\Apps" becomes "D:" plus "\Apps\ORV\Prog". "D:\ORV" becomes "D:" plus "\ORV\Prog", so a base
// already ending in ORV does not get that part twice.
TEST_F(MainFormModel, InstallationModeProposesTheRememberedBaseWithDefaultDir) {
    struct TCase {
        const char* DriveEx;
        const char* Drive;
        const char* Directory;
    };
    for (const TCase& c : std::initializer_list<TCase>{{"D:\\Apps", "D:", "\\Apps\\ORV\\Prog"},
                                                       {"D:\\ORV", "D:", "\\ORV\\Prog"}}) {
        WriteCommonIni("Common", "ORVDriveEx", c.DriveEx);
        // A fresh model is started on each pass, so the value written just above is the one it
        // reads.
        TMainFormModel& model = Start();
        EXPECT_FALSE(model.ServiceMode());
        EXPECT_EQ(model.Drive, c.Drive);
        EXPECT_EQ(model.Directory, c.Directory);
        EXPECT_TRUE(model.DrivesEnabled);
        EXPECT_TRUE(model.DirectoryEnabled);
        EXPECT_EQ(model.GroupName, "ОРВ");
        EXPECT_EQ(model.Title(), "Установка программы Калькулятор");
        EXPECT_EQ(model.TitleWithVersion(), "Установка программы Калькулятор v.6.01");
    }
}

// With only ORVDrive set, the drive is joined to the engine's DefaultInstallDir, here "\Program
// Files\ORV\Prog".
TEST_F(MainFormModel, WithoutORVDriveExTheDriveComesWithDefaultInstallDir) {
    WriteCommonIni("Common", "ORVDrive", "D:");
    TMainFormModel& model = Start();
    EXPECT_EQ(model.FullDirectory(), "D:" + model.Engine()->DefaultInstallDir);
    EXPECT_EQ(model.FullDirectory(), "D:\\Program Files\\ORV\\Prog");
    // An empty ORVDrive falls back to drive C:.
    WriteCommonIni("Common", "ORVDrive", "");
    EXPECT_EQ(Start().FullDirectory(), "C:\\Program Files\\ORV\\Prog");
}

TEST_F(MainFormModel, AUncDirectoryDisablesTheDrivesAndStandsAlone) {
    TMainFormModel& model = Start();
    // The trailing backslash is dropped, and a UNC path has no drive letter to offer, so the drive
    // list is turned off.
    model.ShowDirectory("\\\\server\\share\\ORV\\Prog\\");
    EXPECT_FALSE(model.DrivesEnabled);
    EXPECT_EQ(model.Directory, "\\\\server\\share\\ORV\\Prog");
    EXPECT_EQ(model.FullDirectory(), "\\\\server\\share\\ORV\\Prog");
    // Showing a path with a drive letter turns the drive list back on.
    model.ShowDirectory("D:\\Other");
    EXPECT_TRUE(model.DrivesEnabled);
    EXPECT_EQ(model.FullDirectory(), "D:\\Other");
}

TEST_F(MainFormModel, ABrowsedFolderIsCompletedWithDefaultInstallDir) {
    TMainFormModel& model = Start();
    // A browsed folder that does not end in ORV gets the whole DefaultInstallDir appended:
    // "D:\Work" becomes "D:\Work\Program Files\ORV\Prog".
    model.DirectoryChosen("D:\\Work");
    EXPECT_EQ(model.FullDirectory(), "D:\\Work\\Program Files\\ORV\\Prog");
    // A folder that already ends in "\ORV" gets only "\Prog", matching the remembered-base case
    // above.
    model.DirectoryChosen("D:\\Apps\\ORV");
    EXPECT_EQ(model.FullDirectory(), "D:\\Apps\\ORV\\Prog");
}

TEST_F(MainFormModel, ServiceModeShowsTheInstallationAndFreezesTheDirectory) {
    Installed("BackupFiles=1\r\n");
    // Starting on an installed directory puts the model in service mode. The start directory's
    // trailing backslash is not kept in FullDirectory.
    TMainFormModel& model = Start("C:\\ORV\\Prog\\");
    EXPECT_TRUE(model.ServiceMode());
    EXPECT_EQ(model.FullDirectory(), "C:\\ORV\\Prog");
    EXPECT_FALSE(model.DrivesEnabled);
    EXPECT_FALSE(model.DirectoryEnabled);
    // In service mode the group and BackupFiles come from the installed copy, not from the install
    // defaults ("ОРВ").
    EXPECT_EQ(model.GroupName, "Расчеты");
    EXPECT_TRUE(model.BackupFiles.Checked);
    EXPECT_EQ(model.Title(), "Обслуживание программы Калькулятор");
    // A UNC installation in service mode keeps the drives disabled.
    model.ShowDirectory("\\\\server\\share\\Prog");
    EXPECT_FALSE(model.DrivesEnabled);
}

TEST_F(MainFormModel, CheckBoxClicksAreStoredOnlyInServiceModeAndNotWhileSuppressed) {
    Installed("BackupFiles=1\r\n");
    TMainFormModel& model = Start("C:\\ORV\\Prog\\");
    // Looks in the installation's InstCfg.ini for the unchecked value, which is what a stored
    // click writes.
    const auto stored = [this] {
        return ReadFile(Root.DriveC() / "ORV/Prog/InstCfg.ini").find("BackupFiles=0") !=
               std::string::npos;
    };
    model.BackupFiles.Checked = false;
    {
        // While the suppressor is alive, clicks are ignored, so a change made from code is not
        // written back.
        const TSuppressClicks suppress(model);
        model.CheckBoxClicked();
    }
    EXPECT_FALSE(stored());
    // The same click, now unsuppressed, writes the file and also updates the engine.
    model.CheckBoxClicked();
    EXPECT_TRUE(stored());
    EXPECT_FALSE(model.Engine()->BackupFiles);

    // In install mode a click is neither stored nor passed to the engine: the engine keeps its
    // earlier value even though the box was flipped.
    TMainFormModel& install = Start();
    const bool before = install.Engine()->BackupFiles;
    install.BackupFiles.Checked = !before;
    install.CheckBoxClicked();
    EXPECT_EQ(install.Engine()->BackupFiles, before);
}

TEST_F(MainFormModel, TheServiceBoxActsOnlyOnLocalDrivesWhenTheServiceTakesNoNetworkDrives) {
    TMainFormModel& model = Start();
    // First argument: the service is available. Second: it does not accept network drives.
    model.SetServiceAvailability(true, false);
    model.ShowDirectory("C:\\ORV\\Prog");
    EXPECT_TRUE(model.RenewService.Enabled);
    model.RenewService.Checked = true;
    // Moving to a network drive both disables and unchecks the box, so a hidden checked state
    // cannot reach the operation.
    model.ShowDirectory("N:\\ORV\\Prog");
    EXPECT_FALSE(model.RenewService.Enabled);
    EXPECT_FALSE(model.RenewService.Checked);
    model.ShowDirectory("\\\\server\\share\\Prog");
    EXPECT_FALSE(model.RenewService.Enabled);

    model.SetServiceAvailability(true, true);
    model.ShowDirectory("N:\\ORV\\Prog");
    EXPECT_TRUE(model.RenewService.Enabled);
    // Withdrawing the service disables the box at once, without a new ShowDirectory.
    model.SetServiceAvailability(false, false);
    EXPECT_FALSE(model.RenewService.Enabled);
}

// In the emulated machine only C: keeps access lists, so the box follows the volume of the shown
// directory.
TEST_F(MainFormModel, TheAccessBoxActsOnlyOnVolumesKeepingAccessLists) {
    TMainFormModel& model = Start();
    model.ShowDirectory("C:\\ORV\\Prog");
    EXPECT_TRUE(model.GrantUsersAccess.Enabled);
    model.ShowDirectory("D:\\ORV\\Prog");
    EXPECT_FALSE(model.GrantUsersAccess.Enabled);
    // A hidden box stays disabled even on a volume that would enable it.
    model.GrantUsersAccess.Visible = false;
    model.ShowDirectory("C:\\ORV\\Prog");
    EXPECT_FALSE(model.GrantUsersAccess.Enabled);
}

TEST_F(MainFormModel, TheDriveListHoldsFixedAndNetworkDrivesThenTheirFreeSpace) {
    TMainFormModel& model = Start();
    model.FillDrives();
    std::vector<std::string> texts;
    // Each entry is flattened to "text|value|image", so the order and icon of every drive are
    // compared in one check.
    for (const TDriveListEntry& entry : model.Drives().Entries())
        texts.push_back(entry.Text + "|" + entry.Value + "|" +
                        std::to_string(static_cast<int>(entry.Image)));
    EXPECT_EQ(texts, (std::vector<std::string>{"C:\\|C:|0", "D:\\|D:|0", "N:\\|N:|1"}));
    // Before free space is known, every entry shows its bare root, e.g. "C:\".
    EXPECT_TRUE(model.Drives().FirstEntryIsBareRoot());

    // The callback records its thread and raises a flag, which the test polls for.
    std::atomic<bool> posted{false};
    std::thread::id worker;
    model.StartFreeSpace([&] {
        worker = std::this_thread::get_id();
        posted = true;
    });
    // Polls every 5 ms for up to 20 seconds, so a slow worker fails the assertion instead of
    // hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!posted && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(posted);
    // The callback ran on the worker thread, not the test thread.
    EXPECT_NE(worker, std::this_thread::get_id());
    for (const TDriveListEntry& entry : model.Drives().Entries()) {
        EXPECT_TRUE(entry.Text.starts_with(entry.Value + " (")) << entry.Text;
        EXPECT_TRUE(entry.Text.ends_with(" МБ)")) << entry.Text;
    }
    // With every drive's space known, a drop-down has nothing to ask again and reports false.
    EXPECT_FALSE(model.DropDownDrives());
}

TEST_F(MainFormModel, ADriveWhoseSpaceCannotBeAskedKeepsItsRootAndIsAskedAgainOnDropDown) {
    // Drive B points at a folder that does not exist, so its free space cannot be read.
    Root.Write("drives.ini", "[Drive C]\nType=fixed\nPath=drive_c\n"
                             "[Drive B]\nType=fixed\nPath=gone\n");
    TMainFormModel& model = Start();
    model.FillDrives();
    // B sorts before C and keeps its bare root text after the fill.
    ASSERT_EQ(model.Drives().Entries().front().Text, "B:\\");
    // The drop-down asks again because an entry is still unresolved; B still fails and keeps its
    // root.
    EXPECT_TRUE(model.DropDownDrives());
    EXPECT_EQ(model.Drives().Entries().front().Text, "B:\\");
    // C, the last entry, did get its free-space text.
    EXPECT_NE(model.Drives().Entries().back().Text, "C:\\");
}

TEST(FreeSpaceText, MebibytesWithThousandsSeparators) {
    const TFormatSettings russian = TFormatSettings::Russian();
    // 1234567 MiB plus 1000 bytes shows as 1 234 567 MB, with the extra bytes dropped.
    EXPECT_EQ(FreeSpaceText("C:", 1234567ull * 1024 * 1024 + 1000, russian),
              "C: (1" + russian.ThousandSeparator + "234" + russian.ThousandSeparator + "567 МБ)");
    // One byte short of a mebibyte rounds down to 0, so the value is truncated, not rounded.
    EXPECT_EQ(FreeSpaceText("N:", 1024 * 1024 - 1, russian), "N: (0 МБ)");
    TFormatSettings plain;
    plain.ThousandSeparator = ",";
    // 5000 << 20 bytes is exactly 5000 MiB, and the separator comes from the settings passed in.
    EXPECT_EQ(FreeSpaceText("D:", 5000ull << 20, plain), "D: (5,000 МБ)");
}

TEST(MainFormTexts, EveryControlHasItsKeyAndNamesAreUnique) {
    std::set<std::string_view> names;
    for (const TMainFormText& text : MainFormTexts()) {
        EXPECT_TRUE(names.insert(text.Name).second) << text.Name;
        // Every entry needs at least a caption key or a hint key. Entries with a caption key must
        // give back their stored caption through MainFormCaption.
        EXPECT_TRUE(text.CaptionKey != 0 || text.HintKey != 0) << text.Name;
        EXPECT_EQ(MainFormCaption(text), text.Caption);
    }
    EXPECT_EQ(MainFormCaption(*FindMainFormText("btnInstall")), "Установить");
    EXPECT_EQ(FindMainFormText("btnNetworkDirectory")->HintKey, 38);
    // An unknown control name gives a null pointer, not an exception.
    EXPECT_EQ(FindMainFormText("nothing"), nullptr);
}

TEST_F(MainFormModel, TheHeaderIsEnglishForAnyLanguageButRussianAndTheSplashFileWins) {
    // With the first argument false, the Russian header is chosen whatever the language string
    // says.
    EXPECT_EQ(ChooseHeaderPicture(false, "", "C:\\distr\\").Resource, kHeaderRussian);
    EXPECT_EQ(ChooseHeaderPicture(true, "$00000419", "C:\\distr\\").Resource, kHeaderRussian);
    // Any language value other than the one expected to give the Russian header falls back to
    // English.
    const THeaderPicture english = ChooseHeaderPicture(true, "$00000409", "C:\\distr\\");
    EXPECT_EQ(english.Resource, kHeaderEnglish);
    EXPECT_TRUE(english.SplashFile.empty());
    EXPECT_TRUE(english.PortalLink);
    // A splash file in the start directory replaces the picture and removes the portal link. The
    // emulated "drive_c" folder is drive C:.
    Root.Write("drive_c/distr/orvsetup.spl", "jpeg");
    const THeaderPicture splash = ChooseHeaderPicture(true, "$00000409", "C:\\distr\\");
    EXPECT_EQ(splash.SplashFile, "C:\\distr\\orvsetup.spl");
    EXPECT_FALSE(splash.PortalLink);
}

TEST_F(MainFormModel, TheHelpFileLiesInTheStartDirectory) {
    TMainFormModel& model = Start();
    // The help file is looked up on each call, so it is empty until SETUP.chm appears and then
    // found without restarting the model.
    EXPECT_EQ(model.HelpFile(), "");
    Root.Write("drive_c/distr/SETUP.chm", "help");
    EXPECT_EQ(model.HelpFile(), "C:\\distr\\SETUP.chm");
}

} // namespace
} // namespace orv::test
