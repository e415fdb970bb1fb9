/*
 * Runs TOrvSetup end to end on an emulated machine. It covers install, user abort and stop,
 * rollback of a failed first install, removal of parts left by killed runs, uninstall, reinstall
 * over itself, check, station setup, upgrade with backup and restore, and rebuilding a
 * distribution. The fixture builds C:\distr with a cp1251 list orvauto.lst, whose lines get Len
 * and CRC from Item, plus zip archives and one archive split into volumes. Hook programs are shell
 * scripts that log their arguments. Engine routes the question, message and progress callbacks
 * into a TEvents record. Each operation then runs ReadSetupDescription, SetOperation, and the
 * operation call in that order.
 */
#include "foundation/core/Crc_32.h"
#include "foundation/core/Errors.h"
#include "foundation/files/SysFolders.h"
#include "foundation/run/ProgramRun.h"
#include "installer/engine/archives/ZipArchive.h"
#include "installer/engine/archives/ZipWriter.h"
#include "installer/engine/backup/FileList.h"
#include "installer/engine/backup/RenewChain.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/files/FileBeside.h"
#include "platform/files/Files.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/machine/PathMapping.h"
#include "platform/registry/PrivateProfile.h"
#include "platform/registry/Registry.h"
#include "platform/system/MachineNames.h"
#include "platform/text/CodePage1251.h"
#include "platform/text/TextReplace.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// The product's uninstall key under HKLM, which Value reads from and several tests check for.
constexpr std::string_view kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ORVAUTO";

// Records the question texts, messages and progress captions of one run. Every question gets
// Answer as its reply.
struct TEvents {
    std::vector<std::string> Questions;
    std::vector<std::pair<int, std::string>> Messages;
    std::vector<std::string> Captions;
    // 6 is the reply that keeps the user's files in the reinstall test; 7 replaces them, and 2
    // makes the install throw.
    int Answer = 6;
};

// A distribution in C:\distr with loose files, an archive, an archive in
// volumes, a packing list, every kind of item and hook programs that are
// shell scripts writing their arguments into hooks.log.
class InstallFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        // C: maps to drive_c and Z: to the host root. N: is a network drive whose UNC path is
        // served from the "share" folder under Root.
        Root.Write("drives.ini",
                   "[Drive C]\nType=fixed\nPath=drive_c\n[Drive Z]\nType=fixed\nPath=/\n"
                   "[Drive N]\nType=network\nUnc=\\\\server\\share\n"
                   "[Shares]\n\\\\server\\share=share\n");
        // The share folder must exist before anything is installed on N:.
        fs::create_directories(Root.Dir() / "share");
        // Kept for the test's whole run and released in TearDown.
        Run = std::make_unique<TProgramRun>(ESettingsChoice::None, "C:\\setup\\orvsetup.exe");
        HooksLog = Root.Dir() / "hooks.log";
        // Appends "name|$1|$2|$3" to hooks.log, for example
        // "before.sh|C:\ORV\ORVAUTO\|/BEFOREINSTALL|".
        const std::string hook =
            "#!/bin/sh\necho \"$(basename \"$0\")|$1|$2|$3\" >> '" + HooksLog.string() + "'\n";
        Loose("before.sh", hook, "St=I", true);
        Loose("after.sh", hook, "St=I", true);
        Loose("orvauto.exe", "program 1", "St=k Caption=Tools\\Калькулятор Params=/HIDE", true);
        // settings.ini has no flags; a reinstall keeps a user-changed copy only when told to.
        Loose("settings.ini", "user settings 1", "", true);
        Loose("always.ini", "replaced always 1", "St=o", true);
        Loose("ver.dll", "version-checked 1", "St=v", true);
        Loose("sys.dll", "local 1", "St=L", true);
        Loose("shared.dll", "common 1", "St=C Dir=..\\COMMON", true);
        Loose("readme.txt", "kept in the distribution copy", "St=R", true);
        Loose("server.exe", "an OLE server", "St=g", true);
        // Packed files get an Arc value; WriteArchive later moves them into the archives.
        Packed("data.dat", "archived data", "data");
        Packed("big.dat", std::string(3000, 'b') + "volume data", "big");
        // gone.txt is listed St=D with no Len or CRC, so an install removes it from the
        // installation.
        Lines += "gone.txt St=D\r\n";
        Write("gone.txt", "old");
        // The loose copies are removed after zipping, so the packed files exist only inside
        // data.zip and the big volumes.
        WriteArchive("data", {"data.dat"});
        WriteArchive("big", {"big.dat"});
        // The archive of the volumes travels as big.z0 and big.z1.
        const std::string big = test::ReadFile(Distr() / "big.zip");
        fs::remove(Distr() / "big.zip");
        // The first volume gets one byte more than half. For a 3400-byte zip, big.z0 holds 1701
        // bytes and big.z1 the other 1699.
        Write("big.z0", big.substr(0, big.size() / 2 + 1));
        Write("big.z1", big.substr(big.size() / 2 + 1));
        // packing.lst places both volumes on disk 1.
        Write("packing.lst", "big.z0 Dsk=1\r\nbig.z1 Dsk=1\r\n");
        // The same before.sh serves both BeforeInstall and BeforeDelete; the log tells them apart
        // by their switch.
        const std::string setup =
            Utf8ToCp1251("[Products]\r\nProduct1=ORVAUTO\r\n[ORVAUTO]\r\n"
                         "ProductName1=Калькулятор\r\nVersion=6.01\r\n"
                         "FilesLst=orvauto.lst\r\nMainFile=orvauto.exe\r\n"
                         "BeforeInstall=before.sh\r\nAfterInstall=after.sh\r\n"
                         "BeforeDelete=before.sh\r\n");
        Write("Setup.ini", setup);
        // Setup.ini is itself a list item, so a change to it must go through Change to keep its
        // Len and CRC right.
        Item("Setup.ini", setup, "St=I");
        // The list is written last, after every Item call has appended its line.
        Write("orvauto.lst", Utf8ToCp1251(Lines));
    }
    void TearDown() override { Run.reset(); }

    fs::path Distr() const { return Root.DriveC() / "distr"; }
    fs::path Installed() const { return Root.DriveC() / "ORV/ORVAUTO"; }
    // Writes in binary mode so the bytes, including \r\n and cp1251 text, land as given.
    void Write(const std::string& name, std::string_view bytes) {
        fs::create_directories(Distr());
        std::ofstream(Distr() / name, std::ios::binary) << bytes;
    }
    void Loose(const std::string& name, const std::string& content, const std::string& flags,
               bool listed) {
        Write(name, content);
        // The execute bit lets the hook scripts run; it is added to every loose file alike.
        fs::permissions(Distr() / name, fs::perms::owner_exec, fs::perm_options::add);
        if (listed)
            Item(name, content, flags);
    }
    void Packed(const std::string& name, const std::string& content, const std::string& arc) {
        Write(name, content);
        Item(name, content, "Arc=" + arc);
    }
    // For example, "user settings 1" gives "settings.ini Len=15 CRC=<its Crc32Text>" followed by
    // the flags.
    void Item(const std::string& name, const std::string& content, const std::string& flags) {
        Lines += name + " Len=" + std::to_string(content.size()) +
                 " CRC=" + Crc32Text(Crc32(content)) + (flags.empty() ? "" : " " + flags) + "\r\n";
    }
    void WriteArchive(const std::string& arc, const std::vector<std::string>& members) {
        TZipWriter writer("C:\\distr\\" + arc + ".zip");
        for (const std::string& member : members)
            writer.AddFile("C:\\distr\\" + member, member);
        writer.Close();
        for (const std::string& member : members)
            fs::remove(Distr() / member);
    }
    // The distribution file gets new bytes, and its list line their length and CRC.
    void Change(const std::string& name, const std::string& content) {
        const std::string old = test::ReadFile(Distr() / name);
        Write(name, content);
        // The old line is found by its name, old Len and old CRC. This works because Item writes
        // the flags after the CRC.
        ReplaceAll(
            Lines, name + " Len=" + std::to_string(old.size()) + " CRC=" + Crc32Text(Crc32(old)),
            name + " Len=" + std::to_string(content.size()) + " CRC=" + Crc32Text(Crc32(content)));
        Write("orvauto.lst", Utf8ToCp1251(Lines));
    }
    // The distribution becomes version 6.02 with backups named "oa".
    void MakeVersion602() {
        Change("always.ini", "replaced always 2");
        std::string setup = test::ReadFile(Distr() / "Setup.ini");
        // The added Tmpl=oa names the backups. Going from 6.01 to 6.02 yields oa601602.bak.
        ReplaceAll(setup, "Version=6.01", "Version=6.02\r\nTmpl=oa");
        Change("Setup.ini", setup);
    }
    // The callbacks keep a reference to events, so events must outlive the engine. Progress
    // records only the caption of each report.
    std::unique_ptr<TOrvSetup> Engine(const std::string& dir, TEvents& events) {
        auto engine = std::make_unique<TOrvSetup>(dir);
        engine->OnQuestion = [&events](const std::string&, const std::string& text, unsigned) {
            events.Questions.push_back(text);
            return events.Answer;
        };
        engine->OnMessage = [&events](int kind, const std::string& text, const std::string&) {
            events.Messages.emplace_back(kind, text);
        };
        engine->OnProgress = [&events](const std::string& caption, const std::string&, int&, int,
                                       const std::string&) { events.Captions.push_back(caption); };
        return engine;
    }
    // A complete install from C:\distr into dir under the group ORV. The engine is gone when the
    // call returns.
    void Install(TEvents& events, const std::string& dir = "C:\\ORV\\ORVAUTO") {
        auto engine = Engine("C:\\distr", events);
        engine->ReadSetupDescription(false);
        engine->SetOperation(opInstall);
        engine->InstallProgram(dir, "ORV");
    }
    static std::string ErrorTexts(const TEvents& events) {
        std::string texts;
        for (const auto& [kind, text] : events.Messages)
            if (kind == kMessageError)
                texts += text + "\n";
        return texts;
    }
    static int Errors(const TEvents& events) {
        int count = 0;
        for (const auto& [kind, text] : events.Messages)
            count += kind == kMessageError ? 1 : 0;
        return count;
    }
    std::string Hooks() const { return test::ReadFile(HooksLog); }
    // A missing value reads as an empty string.
    static std::string Value(std::string_view name) {
        const auto value = RegQueryValue(TRootKey::LocalMachine, kUninstallKey, name);
        return value ? value->Data : "";
    }

    test::TTestRoot Root;
    std::unique_ptr<TProgramRun> Run;
    fs::path HooksLog;
    // The list text is accumulated in UTF-8 and converted to cp1251 on every write.
    std::string Lines;
};

TEST_F(InstallFlowTest, AnInstallPutsEveryFileInItsPlaceAndRecordsItself) {
    // A leftover gone.txt is placed in the installation before the install runs.
    fs::create_directories(Installed());
    std::ofstream(Installed() / "gone.txt") << "old";
    TEvents events;
    Install(events);

    EXPECT_EQ(test::ReadFile(Installed() / "orvauto.exe"), "program 1");
    EXPECT_EQ(test::ReadFile(Installed() / "data.dat"), "archived data");
    EXPECT_EQ(test::ReadFile(Installed() / "big.dat"), std::string(3000, 'b') + "volume data");
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "windows/system32/sys.dll"), "local 1");
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "ORV/COMMON/shared.dll"), "common 1");
    EXPECT_FALSE(fs::exists(Installed() / "gone.txt"));
    // Only the items that keep one have a distribution copy.
    EXPECT_TRUE(fs::exists(Installed() / "DISTR/readme.txt"));
    EXPECT_TRUE(fs::exists(Installed() / "DISTR/sys.dll"));
    EXPECT_TRUE(fs::exists(Installed() / "DISTR/after.sh"));
    EXPECT_FALSE(fs::exists(Installed() / "DISTR/orvauto.exe"));

    // The shortcut is made under the programs folder, in the group ORV plus the Caption path
    // Tools\Калькулятор.
    const fs::path shortcut = HostPath(GetProgramsFolder()) / "ORV/Tools/Калькулятор.lnk";
    EXPECT_TRUE(fs::exists(shortcut)) << shortcut;
    EXPECT_EQ(Value("DisplayName"), "Калькулятор");
    // UninstallString names SETUP.EXE in upper case, while InstallLocation keeps a trailing
    // backslash.
    EXPECT_EQ(Value("UninstallString"), "C:\\ORV\\ORVAUTO\\SETUP.EXE");
    EXPECT_EQ(Value("DisplayIcon"), "C:\\ORV\\ORVAUTO\\orvauto.exe");
    EXPECT_EQ(Value("InstallLocation"), "C:\\ORV\\ORVAUTO\\");
    // A minor version of 1 is expected for version 6.01.
    EXPECT_EQ(RegQueryValue(TRootKey::LocalMachine, kUninstallKey, "VersionMinor")->AsDWord(), 1u);
    EXPECT_EQ(GetProfileString("orv.ini", "ORVAUTO", "InstallPath", ""), "C:\\ORV\\ORVAUTO");
    EXPECT_EQ(GetProfileString("C:\\ORV\\ORVAUTO\\InstCfg.ini", "ORVAUTO", "Options", ""),
              "* REDISTR");
    EXPECT_EQ(GetProfileString("C:\\ORV\\ORVAUTO\\InstCfg.ini", "ORVAUTO", "GroupName", ""), "ORV");
    const auto command =
        RegQueryValue(TRootKey::ClassesRoot, "ORVRenewFile\\shell\\open\\command", "");
    ASSERT_TRUE(command);
    // The open command runs the installation's setup.exe with the opened file as its quoted
    // argument.
    EXPECT_EQ(command->Data, "C:\\ORV\\ORVAUTO\\setup.exe \"%1\"");

    // Both hooks get the installation folder with a trailing backslash plus their switch, and
    // before.sh runs ahead of after.sh.
    EXPECT_EQ(Hooks(), "before.sh|C:\\ORV\\ORVAUTO\\|/BEFOREINSTALL|\n"
                       "after.sh|C:\\ORV\\ORVAUTO\\|/AFTERINSTALL|\n");
    // A first install into an empty place asks nothing.
    EXPECT_TRUE(events.Questions.empty());
    // The OLE server cannot register itself here: one error, and the install goes on.
    ASSERT_EQ(Errors(events), 1);
    EXPECT_NE(events.Messages[0].second.find("Ошибка регистрации OLE-файла"), std::string::npos);
    // Progress reports carry the file-copy caption at least once.
    EXPECT_NE(std::find(events.Captions.begin(), events.Captions.end(), "Копирование файлов"),
              events.Captions.end());
}

// The user's abort inside the copy loop, at the progress report of a file or
// as the answer to the request for a missing file, ends the install with its
// own message, not as the failure of the file at hand; no later file is
// copied.
TEST_F(InstallFlowTest, AnAbortInTheCopyLoopEndsTheInstallWithItsOwnMessage) {
    for (const bool fromProgress : {true, false}) {
        SCOPED_TRACE(fromProgress ? "progress" : "file request");
        fs::remove_all(Installed());
        TEvents events;
        auto engine = Engine("C:\\distr", events);
        if (fromProgress) {
            // The abort is set while settings.ini is being reported.
            engine->OnProgress = [](const std::string&, const std::string& text, int& abort, int,
                                    const std::string&) {
                if (text.ends_with("\\settings.ini"))
                    abort = -1;
            };
        } else {
            // Without settings.ini in the distribution, the engine asks for the file, and the
            // reply is to abort.
            fs::remove(Distr() / "settings.ini");
            engine->OnRequestFile = [](std::string&, const std::string&) {
                return kRequestFileAbort;
            };
        }
        engine->ReadSetupDescription(false);
        engine->SetOperation(opInstall);
        std::string failure;
        try {
            engine->InstallProgram("C:\\ORV\\ORVAUTO", "ORV");
        } catch (const EOrvError& e) {
            failure = e.what();
        }
        // The failure is the abort message itself, not an error about settings.ini.
        EXPECT_EQ(failure, "Установка прервана пользователем");
        EXPECT_FALSE(fs::exists(Installed() / "settings.ini"));
        // ver.dll is listed after settings.ini, so its absence shows that no later file was
        // copied.
        EXPECT_FALSE(fs::exists(Installed() / "ver.dll"));
    }
}

// A stop asked for while the last file is copied, checked or packed comes
// back with the last progress report: the operation ends as stopped, and
// nothing of its end (shortcuts, records, uninstall entry, list) is done.
TEST_F(InstallFlowTest, AStopAtTheLastFileEndsTheOperationAsStopped) {
    TEvents first;
    Install(first);
    const struct {
        TSetupOperation Kind;
        std::string_view StopAt; // the caption, or the end of the text, of the report
        std::string_view Failure;
    } cases[] = {
        {opInstall, "Копирование файлов", "Установка прервана пользователем"},
        {opStation, "Копирование файлов", "Установка прервана пользователем"},
        {opCheck, "Проверка версии ", "Проверка версии прервана пользователем"},
        {opBuildDistr, "\\SETUP.INI", "Построение дистрибутива прервано пользователем"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Failure);
        // Each case starts from a clean machine: no COMMON folder, installation, uninstall key,
        // orv.ini or shortcut.
        fs::remove_all(Root.DriveC() / "ORV/COMMON");
        fs::remove_all(Installed());
        RegDeleteKey(TRootKey::LocalMachine, kUninstallKey);
        fs::remove(Root.DriveC() / "windows/orv.ini");
        fs::remove(HostPath(GetProgramsFolder()) / "ORV/Tools/Калькулятор.lnk");
        // Operations other than install need an installed copy to work on.
        if (c.Kind != opInstall)
            Install(first);
        const bool installing = c.Kind == opInstall;
        TEvents events;
        // An install reads from the distribution; the other operations read from the installation.
        auto engine = Engine(installing ? "C:\\distr" : "C:\\ORV\\ORVAUTO", events);
        engine->OnProgress = [&c](const std::string& caption, const std::string& text, int& abort,
                                  int percent, const std::string&) {
            // The stop fires either when the caption matches at 100 percent, which is the last
            // report of that phase, or when the report text ends with StopAt, as for the build's
            // \SETUP.INI.
            if ((caption == c.StopAt && percent == 100) || text.ends_with(c.StopAt))
                abort = -1;
        };
        engine->ReadSetupDescription(false);
        engine->SetOperation(c.Kind);
        // The log is cleared here so that only hooks run by the stopped operation are seen.
        fs::remove(HooksLog);
        std::string failure;
        try {
            switch (c.Kind) {
            case opInstall:
                engine->InstallProgram("C:\\ORV\\ORVAUTO", "ORV");
                break;
            case opStation:
                engine->SetupStation();
                break;
            case opCheck:
                engine->CheckProgram();
                break;
            default:
                engine->BuildDistribution("C:\\again");
                break;
            }
        } catch (const EOrvError& e) {
            failure = e.what();
        }
        EXPECT_EQ(failure, c.Failure);
        // A stopped install leaves no uninstall key, orv.ini record or shortcut.
        if (installing) {
            EXPECT_FALSE(RegKeyExists(TRootKey::LocalMachine, kUninstallKey));
            EXPECT_EQ(GetProfileString("orv.ini", "ORVAUTO", "InstallPath", ""), "");
            EXPECT_FALSE(fs::exists(HostPath(GetProgramsFolder()) / "ORV/Tools/Калькулятор.lnk"));
        }
        // No operation got far enough to run the after-install hook.
        EXPECT_EQ(Hooks().find("/AFTERINSTALL"), std::string::npos);
        // The stopped build wrote no list into C:\again.
        EXPECT_FALSE(fs::exists(Root.DriveC() / "again/orvauto.lst"));
    }
}

// A first install that fails takes away exactly what it made: the files it
// copied and the folders it created, never a file or a folder that was there
// before. An install over an installed copy takes nothing away.
TEST_F(InstallFlowTest, AFailedFirstInstallTakesAwayOnlyWhatItMade) {
    fs::create_directories(Installed());
    std::ofstream(Installed() / "mine.txt") << "the user's";
    // settings.ini is both a pre-existing file and a list item; the test expects it to survive the
    // rollback.
    std::ofstream(Installed() / "settings.ini") << "there before";
    Root.Write("drive_c/windows/system32/old.dll", "there before");
    // Without readme.txt the install has to ask for it. The reply aborts, and the first install
    // fails partway through.
    fs::remove(Distr() / "readme.txt");
    const auto failingInstall = [this] {
        TEvents events;
        auto engine = Engine("C:\\distr", events);
        engine->OnRequestFile = [](std::string&, const std::string&) { return kRequestFileAbort; };
        engine->ReadSetupDescription(false);
        engine->SetOperation(opInstall);
        EXPECT_THROW(engine->InstallProgram("C:\\ORV\\ORVAUTO", "ORV"), EOrvError);
    };
    failingInstall();
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(Installed()))
        left.insert(entry.path().filename().string());
    // Only the two files that were there before remain in the installation.
    EXPECT_EQ(left, (std::set<std::string>{"mine.txt", "settings.ini"}));
    EXPECT_FALSE(fs::exists(Root.DriveC() / "windows/system32/sys.dll"));
    EXPECT_TRUE(fs::exists(Root.DriveC() / "windows/system32/old.dll"));
    // The ORV\COMMON folder made by the failed install is removed, while system32 keeps old.dll.
    EXPECT_FALSE(fs::exists(Root.DriveC() / "ORV/COMMON"));

    // The file is restored so that a complete install can succeed before the second failure.
    Write("readme.txt", "kept in the distribution copy");
    TEvents events;
    Install(events);
    // Removing readme.txt from both places makes the next install fail again, this time over an
    // installed copy.
    fs::remove(Distr() / "readme.txt");
    fs::remove(Installed() / "readme.txt");
    failingInstall();
    // The failed install over an installed copy removes none of the earlier files.
    EXPECT_TRUE(fs::exists(Installed() / "orvauto.exe"));
    EXPECT_TRUE(fs::exists(Installed() / "DISTR/sys.dll"));
    EXPECT_TRUE(fs::exists(Root.DriveC() / "ORV/COMMON/shared.dll"));
}

// What a killed run left beside its targets (in the installation, its DISTR
// and $BACKUP$, the folders of targets elsewhere, a distribution being built)
// goes with the next operation; a part a live run is writing stays, and so do
// the user's files that merely look like parts.
TEST_F(InstallFlowTest, EveryOperationRemovesThePartsOfDeadRunsAndNothingElse) {
    TEvents first;
    Install(first);
    const fs::path system = Root.DriveC() / "windows/system32";
    // User files whose names merely look like parts; every operation must leave them.
    const std::string lookAlikes[] = {".sys.dll.0123abcd", "sys.dll.part~",
                                      ".sys.dll.0123456789abcdef.part~"};
    for (const std::string& name : lookAlikes)
        std::ofstream(system / name) << "the user's";
    // A part held open by a live TFileBeside for the whole loop; it must survive every operation.
    const TFileBeside live = CreateFileBeside(system / "live.dll");
    // The six operations run in sequence on the same installation, with uninstall last.
    for (const TSetupOperation kind :
         {opInstall, opCheck, opStation, opRestore, opBuildDistr, opUninstall}) {
        SCOPED_TRACE(kind);
        // Both folders are recreated on every pass so the dead parts have somewhere to go.
        fs::create_directories(Installed() / "$BACKUP$");
        fs::create_directories(Root.DriveC() / "again");
        std::vector<fs::path> dead;
        for (const fs::path& folder : {Installed(), Installed() / "DISTR", Installed() / "$BACKUP$",
                                       system, Root.DriveC() / "ORV/COMMON"})
            dead.push_back(CreateFileBeside(folder / "x.dll").Path);
        if (kind == opBuildDistr)
            dead.push_back(CreateFileBeside(Root.DriveC() / "again/x.zip").Path);
        TEvents events;
        auto engine = Engine(kind == opInstall ? "C:\\distr" : "C:\\ORV\\ORVAUTO", events);
        engine->ReadSetupDescription(false);
        engine->SetOperation(kind);
        switch (kind) {
        case opInstall:
            engine->InstallProgram("C:\\ORV\\ORVAUTO", "ORV");
            break;
        case opCheck:
            engine->CheckProgram();
            break;
        case opStation:
            engine->SetupStation();
            break;
        case opRestore:
            // An empty chain is enough to start a restore operation.
            engine->RestoreChain(TProgramRenewChain(), false);
            break;
        case opBuildDistr:
            engine->BuildDistribution("C:\\again");
            break;
        default:
            engine->UninstallProgram();
            break;
        }
        // After each operation, all dead parts are gone while the live part and the look-alikes
        // remain.
        for (const fs::path& part : dead)
            EXPECT_FALSE(fs::exists(part)) << part;
        EXPECT_TRUE(fs::exists(live.Path));
        for (const std::string& name : lookAlikes)
            EXPECT_TRUE(fs::exists(system / name)) << name;
    }
}

// Unattended, an uninstall takes away what the installation put there and
// leaves the files it did not install, with a warning; asked, it removes the
// folder with them after its question.
TEST_F(InstallFlowTest, AnUnattendedUninstallKeepsTheFilesItDidNotInstall) {
    TEvents install;
    Install(install);
    // A backup file, user files and empty nested folders are added on top of the installation.
    Root.Write("drive_c/ORV/ORVAUTO/$BACKUP$/oa600601.bak", "a backup");
    Root.Write("drive_c/ORV/ORVAUTO/mine.txt", "the user's");
    Root.Write("drive_c/ORV/ORVAUTO/docs/notes.txt", "the user's");
    fs::create_directories(Installed() / "empty/emptier");
    const auto uninstall = [this](TEvents& events, bool silent) {
        auto engine = Engine("C:\\ORV\\ORVAUTO", events);
        engine->Silent = silent;
        engine->SetOperation(opUninstall);
        engine->UninstallProgram();
    };
    TEvents events;
    // With Silent set, no question is asked.
    uninstall(events, true);
    EXPECT_TRUE(events.Questions.empty());
    std::set<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(Installed()))
        left.insert(fs::relative(entry.path(), Installed()).string());
    // Installed files, the backup and the empty folders go; only the user's files and their folder
    // remain.
    EXPECT_EQ(left, (std::set<std::string>{"docs", "docs/notes.txt", "mine.txt"}));
    ASSERT_FALSE(events.Messages.empty());
    // The last message is a warning naming the folder where the remaining files were left.
    EXPECT_EQ(events.Messages.back(),
              std::make_pair(int(kMessageWarning),
                             std::string("Файлы, не установленные программой, оставлены в "
                                         "каталоге \"C:\\ORV\\ORVAUTO\\\".")));
    EXPECT_FALSE(RegKeyExists(TRootKey::LocalMachine, kUninstallKey));
    EXPECT_EQ(GetProfileString("orv.ini", "ORVAUTO", "InstallPath", ""), "");

    // Asked, the user's files go with the folder.
    Install(install);
    // A second install provides something to remove with questions this time.
    TEvents asked;
    uninstall(asked, false);
    // Two questions are asked, and afterwards the whole folder is removed along with the user's
    // files.
    EXPECT_EQ(asked.Questions.size(), 2u);
    EXPECT_FALSE(fs::exists(Installed()));
}

TEST_F(InstallFlowTest, InstallingOverItselfKeepsUserFilesOnlyWhenAsked) {
    TEvents first;
    Install(first);
    // The user edits three installed files before the reinstall.
    std::ofstream(Installed() / "settings.ini") << "changed by the user";
    std::ofstream(Installed() / "always.ini") << "changed by the user";
    std::ofstream(Installed() / "orvauto.exe") << "changed by the user";

    TEvents yes;
    // One question is asked. The default reply keeps the edited settings.ini and orvauto.exe, but
    // always.ini (St=o) is replaced anyway.
    Install(yes);
    ASSERT_EQ(yes.Questions.size(), 1u);
    EXPECT_NE(yes.Questions[0].find("обнаружена установленная версия программы \"Калькулятор\""),
              std::string::npos);
    EXPECT_EQ(test::ReadFile(Installed() / "settings.ini"), "changed by the user");
    EXPECT_EQ(test::ReadFile(Installed() / "orvauto.exe"), "changed by the user");
    EXPECT_EQ(test::ReadFile(Installed() / "always.ini"), "replaced always 1");

    TEvents no;
    // With 7 as the reply, the edited files are replaced with the distribution's bytes.
    no.Answer = 7;
    Install(no);
    EXPECT_EQ(no.Questions.size(), 1u);
    EXPECT_EQ(test::ReadFile(Installed() / "settings.ini"), "user settings 1");
    EXPECT_EQ(test::ReadFile(Installed() / "orvauto.exe"), "program 1");

    TEvents cancel;
    // With 2 as the reply, the install throws.
    cancel.Answer = 2;
    EXPECT_THROW(Install(cancel), EOrvError);
}

TEST_F(InstallFlowTest, TheCheckNamesTheEditedFileAndGoesOn) {
    TEvents install;
    Install(install);
    // data.dat, which came from an archive, no longer matches its listed Len and CRC.
    std::ofstream(Installed() / "data.dat") << "edited";
    TEvents events;
    auto engine = Engine("C:\\ORV\\ORVAUTO", events);
    engine->SetOperation(opCheck);
    engine->CheckProgram();
    // The check reports exactly one error, naming data.dat, and carries on.
    ASSERT_EQ(Errors(events), 1);
    std::string error;
    for (const auto& [kind, text] : events.Messages)
        if (kind == kMessageError)
            error = text;
    EXPECT_NE(error.find("data.dat"), std::string::npos) << error;
    // The first message has kind 1 and names the checked version, 6.01.
    EXPECT_EQ(events.Messages.front(), std::make_pair(1, std::string("Проверка версии 6.01")));
}

TEST_F(InstallFlowTest, AStationGetsItsLocalFilesFromTheDistributionCopy) {
    TEvents install;
    Install(install);
    // The local file in system32 and the shortcut are removed to simulate a new workstation.
    fs::remove(Root.DriveC() / "windows/system32/sys.dll");
    fs::remove(HostPath(GetProgramsFolder()) / "ORV/Tools/Калькулятор.lnk");
    TEvents events;
    auto engine = Engine("C:\\ORV\\ORVAUTO", events);
    engine->SetOperation(opStation);
    // Station setup brings back sys.dll from the installation's DISTR copy and recreates the
    // shortcut.
    engine->SetupStation();
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "windows/system32/sys.dll"), "local 1");
    EXPECT_TRUE(fs::exists(HostPath(GetProgramsFolder()) / "ORV/Tools/Калькулятор.lnk"));
    // The station's computer name is recorded in the StationSetup section of InstCfg.ini.
    EXPECT_FALSE(
        GetProfileString("C:\\ORV\\ORVAUTO\\InstCfg.ini", "StationSetup", ComputerName(), "")
            .empty());
}

TEST_F(InstallFlowTest, UninstallRemovesALocalInstallationAndKeepsANetworkOne) {
    TEvents install;
    Install(install);
    TEvents events;
    auto engine = Engine("C:\\ORV\\ORVAUTO", events);
    engine->SetOperation(opUninstall);
    engine->UninstallProgram();
    // Uninstalling a local installation asks two questions and removes the folder.
    EXPECT_EQ(events.Questions.size(), 2u);
    EXPECT_FALSE(fs::exists(Installed()));
    EXPECT_FALSE(RegKeyExists(TRootKey::LocalMachine, kUninstallKey));
    EXPECT_EQ(GetProfileString("orv.ini", "ORVAUTO", "InstallPath", ""), "");
    EXPECT_FALSE(fs::exists(HostPath(GetProgramsFolder()) / "ORV/Tools/Калькулятор.lnk"));
    // The before-delete hook gets the installation folder with a trailing backslash.
    EXPECT_NE(Hooks().find("before.sh|C:\\ORV\\ORVAUTO\\|/BEFOREDELETE|"), std::string::npos);

    TEvents network;
    // The same install, this time on the network drive N:.
    Install(network, "N:\\ORV\\ORVAUTO");
    TEvents removal;
    auto remote = Engine("N:\\ORV\\ORVAUTO", removal);
    remote->SetOperation(opUninstall);
    remote->UninstallProgram();
    // Only one question is asked. The files stay on the share, the uninstall key goes, and the
    // last message is a warning that the files were not deleted.
    EXPECT_EQ(removal.Questions.size(), 1u);
    EXPECT_TRUE(fs::exists(Root.Dir() / "share/ORV/ORVAUTO/orvauto.exe"));
    EXPECT_FALSE(RegKeyExists(TRootKey::LocalMachine, kUninstallKey));
    ASSERT_FALSE(removal.Messages.empty());
    EXPECT_EQ(removal.Messages.back().first, kMessageWarning);
    EXPECT_NE(removal.Messages.back().second.find("не удалены"), std::string::npos);
}

TEST_F(InstallFlowTest, TheInstallationDirectoryMustBeNamedAndNoRoot) {
    TEvents events;
    auto engine = Engine("C:\\distr", events);
    // A blank folder name is refused.
    EXPECT_THROW(engine->InstallProgram("  ", ""), EOrvError);
    try {
        // A drive root is refused with its own message.
        engine->InstallProgram("C:\\", "");
        FAIL();
    } catch (const EOrvError& e) {
        EXPECT_STREQ(e.what(), "Программа не может быть установлена в корневой каталог диска или "
                               "сетевого ресурса");
    }
}

TEST_F(InstallFlowTest, AnUpgradeKeepsTheReplacedFilesInABackupThatRestoresThem) {
    TEvents first;
    Install(first);
    // The user's own text in readme.txt (St=R) before the upgrade.
    std::ofstream(Installed() / "readme.txt") << "notes of 6.01";
    MakeVersion602();
    TEvents upgrade;
    auto engine = Engine("C:\\distr", upgrade);
    engine->ReadSetupDescription(false);
    engine->SetOperation(opInstall);
    // With backups on, the upgrade keeps the files it replaces.
    engine->BackupFiles = true;
    engine->InstallProgram("C:\\ORV\\ORVAUTO", "ORV");
    // The engine is released before the backup is opened.
    engine.reset();
    ASSERT_EQ(Errors(upgrade), Errors(first)) << ErrorTexts(upgrade); // the OLE server
    EXPECT_EQ(test::ReadFile(Installed() / "always.ini"), "replaced always 2");

    // The list file and the user file first, then every replaced file with
    // the bytes it had before.
    const std::string backup = "C:\\ORV\\ORVAUTO\\$BACKUP$\\oa601602.bak";
    // The name is Tmpl plus the old and new versions: "oa" + "601" + "602".
    std::vector<std::string> members = TZipArchive(backup).MemberNames();
    ASSERT_GE(members.size(), 3u);
    EXPECT_EQ(members[0], "orvauto.lst");
    EXPECT_EQ(members[1], "readme.txt");
    EXPECT_NE(std::find(members.begin(), members.end(), "always.ini"), members.end());
    // The backed-up always.ini holds the 6.01 bytes.
    TZipArchive(backup).ExtractAs("always.ini", "C:\\x\\always.ini");
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "x/always.ini"), "replaced always 1");

    // The restore dialog's chain from 6.01 back; user files only when asked.
    std::ofstream(Installed() / "readme.txt") << "notes of 6.02";
    TEvents restore;
    auto installed = Engine("C:\\ORV\\ORVAUTO", restore);
    installed->ReadSetupDescription(false);
    installed->SetOperation(opRestore);
    const TFileList listing = ListFiles(installed->InstallDir + "$BACKUP$", "oa??????.bak");
    const auto chain = FindRestoreChain("6.01", "6.02", listing);
    ASSERT_NE(chain, nullptr);
    // With false, the chain restores the replaced files but not the user's file, so readme.txt
    // keeps its 6.02 text.
    installed->RestoreChain(*chain, false);
    EXPECT_EQ(Errors(restore), 0) << ErrorTexts(restore);
    EXPECT_EQ(test::ReadFile(Installed() / "always.ini"), "replaced always 1");
    EXPECT_EQ(test::ReadFile(Installed() / "readme.txt"), "notes of 6.02");
    // With true, the same backup also brings back the user's readme.txt.
    installed->RestoreBackup(backup, true);
    EXPECT_EQ(test::ReadFile(Installed() / "readme.txt"), "notes of 6.01");
}

TEST_F(InstallFlowTest, ABackupWithANameOutsideTheInstallationRestoresNothing) {
    TEvents first;
    Install(first);
    // The list inside the backup names evil.exe.
    Root.Write("drive_c/src/orvauto.lst", "evil.exe\r\n");
    fs::create_directories(Installed() / "$BACKUP$");
    Root.Write("drive_c/src/orvauto.exe", "restored");
    TZipWriter writer("C:\\ORV\\ORVAUTO\\$BACKUP$\\oa600601.bak");
    writer.AddFile("C:\\src\\orvauto.lst", "orvauto.lst");
    writer.AddFile("C:\\src\\orvauto.exe", "orvauto.exe");
    // This member's name climbs out of the installation folder.
    writer.AddFile("C:\\src\\orvauto.exe", "..\\evil.exe");
    writer.Close();
    TEvents restore;
    auto installed = Engine("C:\\ORV\\ORVAUTO", restore);
    installed->ReadSetupDescription(false);
    try {
        // The restore is refused with a message about a path outside the installation folder.
        installed->RestoreBackup(installed->InstallDir + "$BACKUP$\\oa600601.bak", true);
        FAIL() << "restored";
    } catch (const EOrvError& e) {
        EXPECT_NE(std::string(e.what()).find("за пределы каталога установки"), std::string::npos)
            << e.what();
    }
    // Nothing is restored before the refusal, not even the harmless orvauto.exe member, and
    // evil.exe is not written beside the installation.
    EXPECT_EQ(test::ReadFile(Installed() / "orvauto.exe"), "program 1");
    EXPECT_FALSE(fs::exists(Root.DriveC() / "ORV/evil.exe"));
    // A backup that does not exist also throws.
    EXPECT_THROW(installed->RestoreBackup(installed->InstallDir + "$BACKUP$\\none.bak", true),
                 EOrvError);
}

TEST_F(InstallFlowTest, ADistributionBuiltFromAnInstallationInstallsAndChecksAgain) {
    TEvents first;
    Install(first);
    TEvents build;
    auto installed = Engine("C:\\ORV\\ORVAUTO", build);
    installed->SetOperation(opBuildDistr);
    // The build reads from the installation, not from C:\distr.
    installed->BuildDistribution("C:\\again");
    ASSERT_EQ(Errors(build), 0) << ErrorTexts(build);
    // The same engine then uninstalls, so the next install starts from nothing.
    installed->SetOperation(opUninstall);
    installed->UninstallProgram();
    installed.reset();
    EXPECT_TRUE(fs::exists(Root.DriveC() / "again/data.zip"));
    EXPECT_TRUE(fs::exists(Root.DriveC() / "again/setup.ini"));

    TEvents again;
    // The rebuilt distribution is the only source for this install.
    auto engine = Engine("C:\\again", again);
    engine->ReadSetupDescription(false);
    engine->SetOperation(opInstall);
    engine->InstallProgram("C:\\ORV\\ORVAUTO", "ORV");
    engine.reset();
    ASSERT_EQ(Errors(again), Errors(first)) << ErrorTexts(again); // the OLE server
    // big.dat, which reached the rebuilt distribution from the split volumes, installs with its
    // original bytes.
    EXPECT_EQ(test::ReadFile(Installed() / "big.dat"), std::string(3000, 'b') + "volume data");

    TEvents check;
    auto checked = Engine("C:\\ORV\\ORVAUTO", check);
    checked->SetOperation(opCheck);
    checked->CheckProgram();
    // A check right after installing from the rebuilt distribution finds nothing wrong.
    EXPECT_EQ(Errors(check), 0) << ErrorTexts(check);
    EXPECT_EQ(check.Messages.front(), std::make_pair(1, std::string("Проверка версии 6.01")));
}

TEST_F(InstallFlowTest, AFolderForDistributionsIsStoredOnlyWhenABuildCouldUseIt) {
    TEvents first;
    Install(first);
    TEvents events;
    auto installed = Engine("C:\\ORV\\ORVAUTO", events);
    installed->ReadSetupDescription(false);
    // With no folder stored, the default is C:\ORVDISTR, then the product, then the version with
    // '.' turned into '_'.
    EXPECT_EQ(installed->DefaultDistrDir(), "C:\\ORVDISTR\\ORVAUTO\\6_01");
    const struct {
        std::string_view Dir;
        std::string_view Refusal;
    } refused[] = {
        {"C:\\", "Дистрибутив не может быть создан в этом каталоге"},
        {" c:\\orv\\orvauto ", "Дистрибутив не может быть создан в каталоге установки программы"},
        {"C:\\ORV\\ORVAUTO\\DISTR\\", "Дистрибутив не может быть создан в каталоге, который "
                                      "содержит файлы для построения дистрибутива"},
    };
    for (const auto& c : refused) {
        try {
            installed->SaveDistrDir(c.Dir);
            ADD_FAILURE() << c.Dir << " stored";
        } catch (const EOrvError& e) {
            EXPECT_EQ(e.what(), c.Refusal);
        }
    }
    // A refused folder is not stored, so the default is unchanged.
    EXPECT_EQ(installed->DefaultDistrDir(), "C:\\ORVDISTR\\ORVAUTO\\6_01");
    installed->SaveDistrDir("C:\\Builds\\6_00\\");
    EXPECT_EQ(installed->DefaultDistrDir(), "C:\\Builds\\6_01");
}

} // namespace
} // namespace orv
