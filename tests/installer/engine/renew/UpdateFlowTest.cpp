#include "foundation/core/Crc_32.h"
#include "foundation/core/Errors.h"
#include "foundation/run/ProgramRun.h"
#include "installer/engine/archives/ZipWriter.h"
#include "installer/engine/patch/PatchMaker.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/files/FileBeside.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/text/CodePage1251.h"
#include "tests/installer/engine/patch/PatchBytes.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Every question gets Answer. Tests that want a question declined set 7, and the outcomes below
// show the update then goes no further.
struct TEvents {
    std::vector<std::string> Questions;
    std::vector<std::pair<int, std::string>> Messages;
    int Answer = 6;

    // Looks for text inside any recorded message, whatever its kind.
    bool Said(std::string_view text) const {
        for (const auto& [kind, message] : Messages)
            if (message.find(text) != std::string::npos)
                return true;
        return false;
    }
};

// One list line carries the name, the length and CRC-32 of the content, and the St flags when
// there are any, ending in CRLF.
std::string ListLine(const std::string& name, const std::string& content, const std::string& st) {
    return name + " Len=" + std::to_string(content.size()) + " CRC=" + Crc32Text(Crc32(content)) +
           (st.empty() ? "" : " St=" + st) + "\r\n";
}

// The ini is stored in code page 1251, so its bytes, and the CRC in its list line, are those of
// the converted text.
std::string SetupIni(const std::string& version) {
    return Utf8ToCp1251(
        "[Products]\r\nProduct1=ORVAUTO\r\n[ORVAUTO]\r\nProductName1=Калькулятор\r\n"
        "Version=" +
        version + "\r\nFilesLst=orvauto.lst\r\nMainFile=orvauto.exe\r\n");
}

// Version 6.01 installed by the install core from C:\distr into C:\ORV\ORVAUTO;
// update files to 6.02 are built in C:\upd.
class UpdateFlowTest : public ::testing::Test {
protected:
    // Each test starts from an installation made by the engine itself: Setup.ini flagged "Io",
    // orvauto.exe "ko", lib.dll "o" and user.ini with no flags.
    void SetUp() override {
        EmulatedRoot();
        Run = std::make_unique<TProgramRun>(ESettingsChoice::None, "C:\\setup\\orvsetup.exe");
        // OldLib is 20000 bytes of an arithmetic pattern; NewLib has five bytes at offset 4000
        // replaced by a word.
        for (std::size_t i = 0; i < OldLib.size(); ++i)
            OldLib[i] = static_cast<char>(i * 7 % 251);
        NewLib = OldLib;
        NewLib.replace(4000, 5, "новое");
        Put("distr/Setup.ini", SetupIni("6.01"));
        Put("distr/orvauto.exe", "program 1");
        Put("distr/lib.dll", OldLib);
        Put("distr/user.ini", "settings");
        Put("distr/orvauto.lst", ListLine("Setup.ini", SetupIni("6.01"), "Io") +
                                     ListLine("orvauto.exe", "program 1", "ko") +
                                     ListLine("lib.dll", OldLib, "o") +
                                     ListLine("user.ini", "settings", ""));
        TEvents events;
        auto engine = Engine("C:\\distr", events);
        engine->ReadSetupDescription(false);
        engine->SetOperation(opInstall);
        engine->InstallProgram("C:\\ORV\\ORVAUTO", "ORV");
        // An ASSERT in SetUp stops the test if the install did not put OldLib in place.
        ASSERT_EQ(test::ReadFile(Installed() / "lib.dll"), OldLib);
    }
    void TearDown() override { Run.reset(); }

    fs::path Installed() const { return Root.DriveC() / "ORV/ORVAUTO"; }
    void Put(const std::string& relative, std::string_view bytes) {
        Root.Write("drive_c/" + relative, std::string(bytes));
    }
    // The callbacks hold events by reference, so events must outlive the engine and every call
    // into it.
    std::unique_ptr<TOrvSetup> Engine(const std::string& dir, TEvents& events) {
        auto engine = std::make_unique<TOrvSetup>(dir);
        engine->OnQuestion = [&events](const std::string&, const std::string& text, unsigned) {
            events.Questions.push_back(text);
            return events.Answer;
        };
        engine->OnMessage = [&events](int kind, const std::string& text, const std::string&) {
            events.Messages.emplace_back(kind, text);
        };
        return engine;
    }
    // The update file with the new list, renew.cmd and the members given.
    std::string UpdateFile(const std::string& commands,
                           const std::vector<std::pair<std::string, std::string>>& members,
                           const std::string& lib = "") {
        const std::string newList = ListLine("Setup.ini", SetupIni("6.02"), "Io") +
                                    ListLine("orvauto.exe", "program 2", "ko") +
                                    ListLine("lib.dll", lib.empty() ? NewLib : lib, "o") +
                                    ListLine("user.ini", "settings", "R");
        std::vector<std::pair<std::string, std::string>> all = {
            {"Setup.ini", SetupIni("6.02")}, {"orvauto.lst", newList}, {"renew.cmd", commands}};
        all.insert(all.end(), members.begin(), members.end());
        for (const auto& [name, bytes] : all)
            Put("upd/files/" + name, bytes);
        TZipWriter writer("C:\\upd\\orvauto.rnw");
        for (const auto& [name, bytes] : all)
            writer.AddFile("C:\\upd\\files\\" + name, name);
        writer.Close();
        return "C:\\upd\\orvauto.rnw";
    }
    // Copies Setup.ini and orvauto.exe, patches lib.dll from OldLib to NewLib and changes
    // user.ini; Setup.ini comes from the fixed members of UpdateFile.
    std::string FullUpdate() {
        return UpdateFile(
            "Version 6.01 6.02\r\nCopy Setup.ini\r\nCopy orvauto.exe\r\n"
            "Renew lib.rdf lib.dll\r\nChange user.ini\r\n",
            {{"orvauto.exe", "program 2"}, {"lib.rdf", MakePatch(OldLib, NewLib, {})}});
    }
    // Runs the update; the failure's text, or empty.
    std::string Update(const std::string& file, TEvents& events, bool silent = false) {
        // A fresh engine is made at the installation folder for each run, and only EOrvError is
        // turned into text.
        try {
            auto engine = Engine("C:\\ORV\\ORVAUTO", events);
            engine->Silent = silent;
            engine->SetOperation(opUpdate);
            engine->UpdateProgram(file);
        } catch (const EOrvError& e) {
            return e.what();
        }
        return "";
    }
    // Checks orvauto.exe, lib.dll and Setup.ini against version 6.01.
    void ExpectVersionOneInstalled() {
        EXPECT_EQ(test::ReadFile(Installed() / "orvauto.exe"), "program 1");
        EXPECT_EQ(test::ReadFile(Installed() / "lib.dll"), OldLib);
        EXPECT_EQ(Cp1251ToUtf8(test::ReadFile(Installed() / "Setup.ini")),
                  Cp1251ToUtf8(SetupIni("6.01")));
    }

    test::TTestRoot Root;
    std::unique_ptr<TProgramRun> Run;
    std::string OldLib = std::string(20000, '\0');
    std::string NewLib;
};

// A first run asks nothing and moves every file to 6.02; user.ini, now flagged R, also gets a copy
// in DISTR. On a second run the installed 6.02 no longer matches the archive's starting version
// 6.01, so the question is asked; declined with 7, it changes nothing. In silent mode the same
// mismatch ends as a failure with the question's text minus its closing question.
TEST_F(UpdateFlowTest, AnUpdateBringsTheInstallationToTheNewVersionOnce) {
    const std::string file = FullUpdate();
    TEvents events;
    EXPECT_EQ(Update(file, events), "");
    EXPECT_EQ(test::ReadFile(Installed() / "orvauto.exe"), "program 2");
    EXPECT_EQ(test::ReadFile(Installed() / "lib.dll"), NewLib);
    EXPECT_EQ(test::ReadFile(Installed() / "Setup.ini"), SetupIni("6.02"));
    EXPECT_EQ(test::ReadFile(Installed() / "user.ini"), "settings");
    // "R" came with the change: the file now has its distribution copy.
    EXPECT_EQ(test::ReadFile(Installed() / "DISTR/user.ini"), "settings");
    EXPECT_TRUE(events.Said("Обновление с версии 6.01 на версию 6.02"));
    EXPECT_TRUE(events.Said("Время обновления: "));
    EXPECT_TRUE(events.Questions.empty());

    // The same update again: the installed version is no longer its start.
    TEvents again;
    again.Answer = 7;
    EXPECT_EQ(Update(file, again), "");
    ASSERT_EQ(again.Questions.size(), 1u);
    EXPECT_EQ(again.Questions[0], "Файл обновления предназначен для версии 6.01, установлена "
                                  "версия 6.02. Выполнить обновление ?");
    TEvents silent;
    EXPECT_EQ(Update(file, silent, true),
              "Файл обновления предназначен для версии 6.01, установлена версия 6.02.");
    EXPECT_EQ(test::ReadFile(Installed() / "lib.dll"), NewLib);
}

// A stop asked for at the last command or at the last file to copy comes
// back with the last progress report: the update ends as stopped.
TEST_F(UpdateFlowTest, AStopAtTheLastStepEndsTheUpdateAsStopped) {
    const struct {
        std::string_view Caption;
        std::string_view Failure;
    } cases[] = {{"Обновление файлов", "Обновление файлов прервано пользователем"},
                 {"Копирование файлов", "Обновление прервано пользователем"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Failure);
        // Each case builds its archive and engine anew.
        const std::string file = FullUpdate();
        TEvents events;
        std::string failure;
        try {
            auto engine = Engine("C:\\ORV\\ORVAUTO", events);
            engine->OnProgress = [&c](const std::string& caption, const std::string&, int& abort,
                                      int percent, const std::string&) {
                // abort is set only on the 100 percent report for this case's caption, so every
                // earlier step runs.
                if (caption == c.Caption && percent == 100)
                    abort = -1;
            };
            engine->SetOperation(opUpdate);
            engine->UpdateProgram(file);
        } catch (const EOrvError& e) {
            failure = e.what();
        }
        EXPECT_EQ(failure, c.Failure);
    }
}

// The part a killed run left in the installation goes with the next update.
TEST_F(UpdateFlowTest, AnUpdateRemovesThePartsOfDeadRuns) {
    // Only the path of the file that CreateFileBeside makes next to lib.dll is kept; the update
    // must delete that file.
    const fs::path dead = CreateFileBeside(Installed() / "lib.dll").Path;
    TEvents events;
    EXPECT_EQ(Update(FullUpdate(), events), "");
    EXPECT_FALSE(fs::exists(dead));
}

// lib.dll already holds NewLib, so its patch writes nothing and no message names lib.dll followed
// by a colon, the form error messages take. orvauto.exe is still updated.
TEST_F(UpdateFlowTest, AFileTheUserAlreadyHasInItsNewVersionIsLeftAlone) {
    Put("ORV/ORVAUTO/lib.dll", NewLib);
    const std::string file = FullUpdate();
    TEvents events;
    EXPECT_EQ(Update(file, events), "");
    EXPECT_EQ(test::ReadFile(Installed() / "lib.dll"), NewLib);
    EXPECT_EQ(test::ReadFile(Installed() / "orvauto.exe"), "program 2");
    EXPECT_FALSE(events.Said("lib.dll:"));
}

// Both patches fail with the signature message under their installed paths. Because a critical
// file is among them, the update ends with a failure and no question, and version 6.01 stays.
TEST_F(UpdateFlowTest, FailedCommandsWeighTheirFiles) {
    const std::string damaged = "not a patch";
    // orvauto.exe is marked "k": 1000, lib.dll 1.
    const std::string critical =
        UpdateFile("Version 6.01 6.02\r\nRenew exe.rdf orvauto.exe\r\nRenew lib.rdf lib.dll\r\n",
                   {{"exe.rdf", damaged}, {"lib.rdf", damaged}});
    TEvents events;
    EXPECT_EQ(Update(critical, events), "При обновлении файлов были критичные ошибки, обновление "
                                        "программы невозможно");
    EXPECT_TRUE(events.Said("C:\\ORV\\ORVAUTO\\orvauto.exe: Неверная сигнатура"));
    EXPECT_TRUE(events.Said("C:\\ORV\\ORVAUTO\\lib.dll: Неверная сигнатура"));
    ExpectVersionOneInstalled();

    // With only lib.dll failing, the engine asks whether to continue and gives the count of
    // errors. Declined, nothing is installed. Accepted with the default answer, the copied files
    // go in and lib.dll keeps OldLib.
    const std::string light = UpdateFile(
        "Version 6.01 6.02\r\nCopy Setup.ini\r\nCopy orvauto.exe\r\nRenew lib.rdf lib.dll\r\n",
        {{"orvauto.exe", "program 2"}, {"lib.rdf", damaged}});
    TEvents no;
    no.Answer = 7;
    EXPECT_EQ(Update(light, no), "");
    ASSERT_EQ(no.Questions.size(), 1u);
    EXPECT_EQ(no.Questions[0], "При обновлении файлов были ошибки - 1. Продолжить обновление ?");
    ExpectVersionOneInstalled();

    TEvents yes;
    EXPECT_EQ(Update(light, yes), "");
    EXPECT_EQ(test::ReadFile(Installed() / "orvauto.exe"), "program 2");
    EXPECT_EQ(test::ReadFile(Installed() / "lib.dll"), OldLib);
}

// A blank name, a missing .rnw, a missing first volume .rn1, and an archive with renew.cmd but no
// orvauto.lst each fail with their own text, and none of them changes the installation.
TEST_F(UpdateFlowTest, UpdateFilesThatCannotBeUsedChangeNothing) {
    TEvents events;
    EXPECT_EQ(Update("  ", events), "Не указан файл обновления");
    EXPECT_EQ(Update("C:\\upd\\none.rnw", events),
              "Файл обновления \"C:\\upd\\none.rnw\" не существует");
    // A name ending in .rn1 is treated as the first of several volumes, so the failure comes from
    // joining them.
    EXPECT_EQ(Update("C:\\upd\\none.rn1", events), "Ошибка сборки файла обновления");
    Put("upd/files/renew.cmd", "Version 6.01 6.02\r\n");
    {
        TZipWriter writer("C:\\upd\\other.rnw");
        writer.AddFile("C:\\upd\\files\\renew.cmd", "renew.cmd");
        writer.Close();
    }
    EXPECT_EQ(Update("C:\\upd\\other.rnw", events),
              "Файл orvauto.lst не найден в файле обновления, возможно файл обновления от "
              "другой программы");
    ExpectVersionOneInstalled();
}

// After the header come width 1 and a count of zero, then the zero bytes. The member is refused as
// damaged. lib.dll is not critical, so the continue question comes; declined with 7, it leaves
// version 6.01.
TEST_F(UpdateFlowTest, APatchLargerThanItsHeaderNeedsIsRefusedUnread) {
    // The right header for lib.dll, then 16 MiB of diff data for a file of
    // 20 000 bytes: the member packs to a few KiB.
    const std::string bomb = test::HeaderBytes(test::FieldsFor(OldLib, NewLib)) +
                             std::string("\x01", 1) + test::Le32(0) + std::string(16u << 20, '\0');
    const std::string file =
        UpdateFile("Version 6.01 6.02\r\nRenew lib.rdf lib.dll\r\n", {{"lib.rdf", bomb}});
    TEvents events;
    events.Answer = 7;
    EXPECT_EQ(Update(file, events), "");
    EXPECT_TRUE(events.Said("C:\\ORV\\ORVAUTO\\lib.dll: Файл обновления повреждён"));
    ExpectVersionOneInstalled();
}

TEST_F(UpdateFlowTest, AnUpdateInVolumesIsJoinedFirst) {
    FullUpdate();
    const std::string whole = test::ReadFile(Root.DriveC() / "upd/orvauto.rnw");
    fs::remove(Root.DriveC() / "upd/orvauto.rnw");
    const std::size_t half = whole.size() / 2 + 1;
    Put("upd/orvauto.rn1", whole.substr(0, half));
    Put("upd/orvauto.rn2", whole.substr(half));
    TEvents events;
    EXPECT_EQ(Update("C:\\upd\\orvauto.rn1", events), "");
    EXPECT_EQ(test::ReadFile(Installed() / "lib.dll"), NewLib);
    EXPECT_FALSE(fs::exists(Root.DriveC() / "upd/orvauto.rnw"));
}

} // namespace
} // namespace orv
