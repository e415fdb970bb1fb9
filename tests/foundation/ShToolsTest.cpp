/*
 * Tests the shell helpers on an emulated system. These cover program shortcuts and the desktop
 * menu entries made for them, and opening documents through the OpenCommand setting. Folder icons,
 * the reboot command, deletion and the association-change count are tested too. Platform commands
 * are set under Software\ORV\Platform in the local machine registry and point at the
 * ORV_TEST_CHILD helper program. The fixture swaps in a message-box presenter that records each
 * text and answers Ok, so error boxes show up in Shown without stopping the test.
 */
#include "foundation/files/ShTools.h"

#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/processes/ExecApi.h"
#include "foundation/processes/WinTools.h"
#include "platform/files/Files.h"
#include "platform/machine/PathMapping.h"
#include "platform/processes/CommandLine.h"
#include "platform/registry/PrivateProfile.h"
#include "platform/registry/Registry.h"
#include "platform/shell/DesktopEntry.h"
#include "platform/shell/ShellFolders.h"
#include "tests/support/ScratchEnvironment.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode; a missing file gives "".
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ShTools : public ::testing::Test {
protected:
    void SetUp() override {
        MessageBoxServices().Present = [this](const TMessageBoxRequest& request) {
            Shown.push_back(request.Text);
            return id::Ok;
        };
    }
    // Restores default-constructed services, so no later test calls a lambda that captured this
    // fixture.
    void TearDown() override { MessageBoxServices() = {}; }

    // The helper installed as a program of drive C:.
    std::string InstallProgram(const std::string& name) {
        // Copies the helper program under ProgramFiles\ОРВ, so shortcuts point at a real file that
        // runs on this host.
        const std::string dir = SpecialFolderPath(TSpecialFolder::ProgramFiles) + "\\ОРВ";
        fs::create_directories(HostPath(dir));
        const std::string program = dir + "\\" + name;
        fs::copy_file(ORV_TEST_CHILD, HostPath(program), fs::copy_options::overwrite_existing);
        return program;
    }

    void SetPlatformSetting(std::string_view name, const std::string& command) {
        RegSetValue(TRootKey::LocalMachine, "Software\\ORV\\Platform", name,
                    TRegValue::String(command));
    }

    // Quotes each argument so that paths with spaces reach the helper as single arguments.
    std::string Helper(const std::vector<std::string>& arguments) {
        std::string line = QuoteArgument(ORV_TEST_CHILD);
        for (const auto& argument : arguments) {
            line += ' ';
            line += QuoteArgument(argument);
        }
        return line;
    }

    test::TScratchEnvironment Scratch;
    std::vector<std::string> Shown;
};

TEST_F(ShTools, LastShortcutOfAGroupTakesTheGroupFolderWithIt) {
    const std::string program = InstallProgram("orvauto");
    ASSERT_TRUE(CreateProgramShortcut("ОРВ\\Авто", "ОРВ Авто", program, "/HIDE \"a b\""));
    ASSERT_TRUE(CreateProgramShortcut("ОРВ\\Авто", "Справка", program, ""));
    ASSERT_TRUE(CreateProgramShortcut("Другие", "Программа", program, ""));
    const std::string programs = GetProgramsFolder();
    const std::string link = programs + "\\ОРВ\\Авто\\ОРВ Авто.lnk";
    ASSERT_TRUE(FileExists(link));
    EXPECT_EQ(ReadText(HostPath(link)).substr(0, 4), std::string("\x4C\0\0\0", 4));
    // Only top-level group folders are listed, in sorted order.
    EXPECT_EQ(ProgramGroups(), (std::vector<std::string>{"Другие", "ОРВ"}));

    // Each shortcut of a program that runs here has its menu entry.
    const fs::path menu = UserApplicationsDir();
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(menu)) {
        entries.push_back(entry.path());
    }
    // Each of the three shortcuts has made one menu entry.
    ASSERT_EQ(entries.size(), 3u);
    std::string output;
    int exitCode = 0;
    // The test takes -1 from RunConsoleCapture as a completed run; when the validator cannot be
    // started, the entries go unchecked.
    if (RunConsoleCapture("desktop-file-validate --help", output, exitCode) == -1) {
        for (const auto& entry : entries) {
            EXPECT_EQ(RunConsoleCapture("desktop-file-validate " + QuoteArgument(entry.string()),
                                        output, exitCode),
                      -1);
            EXPECT_EQ(exitCode, 0) << output;
        }
    }

    // Deleting one shortcut keeps its group while another shortcut is left in it.
    DeleteProgramShortcut("ОРВ\\Авто", "ОРВ Авто");
    EXPECT_FALSE(FileExists(link));
    EXPECT_TRUE(DirectoryExists(programs + "\\ОРВ\\Авто"));
    // Deleting the last one removes Авто and the now empty ОРВ above it, but not the programs
    // folder or the other group; one menu entry is left.
    DeleteProgramShortcut("ОРВ\\Авто", "Справка");
    EXPECT_FALSE(DirectoryExists(programs + "\\ОРВ"));
    EXPECT_TRUE(FileExists(programs + "\\Другие\\Программа.lnk"));
    EXPECT_TRUE(DirectoryExists(programs));
    EXPECT_EQ(std::distance(fs::directory_iterator(menu), fs::directory_iterator()), 1);
}

TEST_F(ShTools, ShortcutsNeverLeaveTheProgramsFolder) {
    const std::string program = InstallProgram("orvauto");
    const std::string programs = GetProgramsFolder();
    const std::string outside = ExtractFileDir(programs) + "\\Escaped";
    // Each pair tries to climb out with "..", in the group or in the name, once with forward
    // slashes; every try must fail.
    for (const auto& [group, name] :
         {std::pair{"..\\Escaped", "ОРВ"}, {"ОРВ", "..\\..\\ОРВ"}, {"ОРВ/../..", "ОРВ"}}) {
        EXPECT_FALSE(CreateProgramShortcut(group, name, program, "")) << group << " " << name;
    }
    EXPECT_FALSE(DirectoryExists(outside));
    // Deleting with such names touches nothing above the programs folder either.
    fs::create_directories(HostPath(outside));
    // A delete with the same kind of group must leave the folder outside untouched.
    DeleteProgramShortcut("..\\Escaped", "x");
    EXPECT_TRUE(DirectoryExists(outside));
}

TEST_F(ShTools, ALinkWithoutTheUsualExtensionIsWrittenAllTheSame) {
    const std::string program = InstallProgram("orvauto");
    const std::string link = GetProgramsFolder() + "\\ОРВ\\ab";
    // The link has no .lnk extension; its menu entry is named from the link's file name, "ab".
    ASSERT_TRUE(CreateShellLink(program, "", "ab", "", link));
    EXPECT_TRUE(FileExists(link));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(UserApplicationsDir())) {
        names.push_back(ReadText(entry.path()));
    }
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names[0].find("\nName=ab\n"), std::string::npos) << names[0];
}

TEST_F(ShTools, WindowsProgramsGetNoMenuEntry) {
    const std::string dir = SpecialFolderPath(TSpecialFolder::ProgramFiles);
    // A file that starts with "MZ" gets its shortcut, but the menu directory is never even
    // created.
    std::ofstream(HostPath(dir + "\\setup.exe")) << "MZ";
    fs::permissions(HostPath(dir + "\\setup.exe"), fs::perms::owner_all);
    ASSERT_TRUE(CreateProgramShortcut("Setup", "Setup", dir + "\\setup.exe", ""));
    EXPECT_TRUE(FileExists(GetProgramsFolder() + "\\Setup\\Setup.lnk"));
    EXPECT_FALSE(fs::exists(UserApplicationsDir()));
}

TEST_F(ShTools, DocumentsOpenWithTheConfiguredCommand) {
    const fs::path record = Scratch.Path() / "opened.txt";
    // The helper appends each argument it receives to the record file: documents arrive as host
    // paths and URLs arrive unchanged.
    SetPlatformSetting("OpenCommand", Helper({"record", record.string()}));
    const std::string document = SpecialFolderPath(TSpecialFolder::Windows) + "\\orvauto.txt";
    std::ofstream(HostPath(document)) << "text";
    EXPECT_TRUE(ShellOpen(document));
    EXPECT_TRUE(ShellOpen("mailto:orv@example.ru?subject=Заказ"));
    EXPECT_EQ(ReadText(record),
              HostPath(document).string() + "\nmailto:orv@example.ru?subject=Заказ\n");
    EXPECT_TRUE(Shown.empty());

    // A missing document fails, and an exit code of 4 fails too; each failure shows the same
    // message, so two appear.
    EXPECT_FALSE(ShellOpen("C:\\nowhere.txt"));
    SetPlatformSetting("OpenCommand", Helper({"exit", "4"}));
    EXPECT_FALSE(ShellOpen(document));
    EXPECT_EQ(Shown, (std::vector<std::string>{"Ошибка при запуске приложения.",
                                               "Ошибка при запуске приложения."}));
}

TEST_F(ShTools, ABareOpenCommandIsTakenFromThePathOnly) {
    const auto opener = [](const fs::path& file, const fs::path& record) {
        fs::create_directories(file.parent_path());
        // Each script appends its first argument to its own record file, so the record shows which
        // opener ran.
        std::ofstream(file) << "#!/bin/sh\necho \"$1\" >> '" << record.string() << "'\n";
        fs::permissions(file, fs::perms::owner_all);
    };
    const fs::path planted = Scratch.Path() / "planted.txt";
    const fs::path opened = Scratch.Path() / "opened.txt";
    opener(Scratch.Path() / "medium" / "opener", planted);
    opener(Scratch.Path() / "bin" / "opener", opened);
    Scratch.Set("PATH", (Scratch.Path() / "bin").string() + ":" + std::getenv("PATH"));
    const fs::path oldCurrent = fs::current_path();
    // The current directory holds an opener of the same name; only the one on PATH may run.
    fs::current_path(Scratch.Path() / "medium");
    SetPlatformSetting("OpenCommand", "opener");
    const std::string document = SpecialFolderPath(TSpecialFolder::Windows) + "\\orvauto.txt";
    std::ofstream(HostPath(document)) << "text";
    const bool started = ShellOpen(document);
    // The directory is restored right after ShellOpen, before any check.
    fs::current_path(oldCurrent);
    EXPECT_TRUE(started);
    EXPECT_FALSE(fs::exists(planted));
    EXPECT_EQ(ReadText(opened), HostPath(document).string() + "\n");
}

TEST_F(ShTools, FolderIconGoesIntoDesktopIni) {
    const std::string folder = SpecialFolderPath(TSpecialFolder::ProgramFiles) + "\\ORV";
    fs::create_directories(HostPath(folder));
    ASSERT_TRUE(SetFolderIcon(folder, "common\\folder.ico"));
    // A second call must also succeed on a desktop.ini that already exists.
    ASSERT_TRUE(SetFolderIcon(folder, "common\\folder.ico"));
    const std::string ini = folder + "\\desktop.ini";
    EXPECT_EQ(GetProfileString(ini, ".ShellClassInfo", "IconFile", ""), "common\\folder.ico");
    EXPECT_EQ(GetProfileString(ini, ".ShellClassInfo", "IconIndex", ""), "0");
    EXPECT_EQ(GetProfileString(ini, ".ShellClassInfo", "IconResource", ""), "common\\folder.ico,0");
    // desktop.ini must be hidden and system, and the folder read-only.
    EXPECT_EQ(FileAttributes(ini) & (kAttrHidden | kAttrSystem), kAttrHidden | kAttrSystem);
    EXPECT_NE(FileAttributes(folder) & kAttrReadOnly, 0u);
}

TEST_F(ShTools, RebootNeedsItsSettingAndReportsFailures) {
    std::string reason;
    // Without RebootCommand the call fails, and the reason names the setting.
    EXPECT_FALSE(RebootWindows(&reason));
    EXPECT_NE(reason.find("RebootCommand"), std::string::npos);
    SetPlatformSetting("RebootCommand", Helper({"exit", "1"}));
    EXPECT_FALSE(RebootWindows(&reason));
    EXPECT_NE(reason.find("Не удалось перезапустить компьютер"), std::string::npos);
    SetPlatformSetting("RebootCommand", Helper({"exit", "0"}));
    // The reason pointer may be left out.
    EXPECT_TRUE(RebootWindows());
}

TEST_F(ShTools, DeletesSilentlyAndCountsAssociationNotices) {
    const std::string dir = SpecialFolderPath(TSpecialFolder::Temp) + "\\tree";
    fs::create_directories(HostPath(dir + "\\sub"));
    std::ofstream(HostPath(dir + "\\sub\\file.txt")) << "x";
    // A read-only file deep in the tree doesn't stop the deletion.
    SetFileAttributes(dir + "\\sub\\file.txt", kAttrReadOnly);
    EXPECT_TRUE(ShellDelete(dir));
    EXPECT_FALSE(DirectoryExists(dir));
    // A drive is never deleted as a whole.
    fs::create_directories(HostPath(dir));
    for (const std::string root : {"C:\\", "C:\\..", "\\\\?\\C:\\"}) {
        EXPECT_FALSE(ShellDelete(root)) << root;
        EXPECT_TRUE(DirectoryExists(dir)) << root;
    }
    const int before = AssociationChangeNotices();
    NotifyAssociationsChanged();
    // Each notice raises the count by exactly one.
    EXPECT_EQ(AssociationChangeNotices(), before + 1);
}

} // namespace
} // namespace orv
