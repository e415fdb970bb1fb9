/*
 * Runs the built orvsetup program, and the setup launcher, as child processes on a scratch machine
 * and checks their exit codes, installed files, logs and messages. SetUp lays out the medium
 * C:\distr with two loose files and a Setup.ini in code page 1251. It adds a files.lst whose lines
 * carry each file's length and CRC, then copies the program beside them. Run starts the program
 * with stdin from /dev/null and its output in a file, waits up to kDeadlineMs and keeps that
 * output; Log and Lines read the COMMON section of the log it writes. Some tests register a
 * window, a named event or a virtual display first and check what the program sent or showed.
 */
#include "foundation/core/Crc_32.h"
#include "foundation/processes/ExecApi.h"
#include "platform/machine/Drives.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/objects/NamedEvent.h"
#include "platform/processes/ChildProcess.h"
#include "platform/text/CodePage1251.h"
#include "platform/text/TextCase.h"
#include "platform/windows/WindowMessages.h"
#include "tests/foundation/LanguageFileBytes.h"
#include "tests/support/NoDisplay.h"
#include "tests/support/TestRoot.h"
#include "tests/support/VirtualDisplay.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Milliseconds a child is given to end; past it Run reports the program as not ended and returns
// -1.
constexpr int kDeadlineMs = 30000;

// Runs the real orvsetup, copied into a distribution folder C:\distr of a
// scratch machine, without a display and without a terminal.
class OrvSetupProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        // Drive C: maps to drive_c of the root, Z: to the host's whole file system so that the
        // program's own path lies on a drive, and the share \\srv\distr to the medium; the last
        // test drops Z: to see the other case.
        Root.Write("drives.ini", "[Drive C]\nType=fixed\nPath=drive_c\n"
                                 "[Drive Z]\nType=fixed\nPath=/\n"
                                 "[Shares]\n\\\\srv\\distr=drive_c/distr\n");
        Item("prog.txt", "the program");
        Item("readme.txt", "read me");
        Write("Setup.ini", Utf8ToCp1251("[Products]\r\nProduct1=ORVTEST\r\n[ORVTEST]\r\n"
                                        "ProductName1=Проба\r\nVersion=1.00\r\n"
                                        "FilesLst=files.lst\r\nDefaultDir=\\ORV\\Test\r\n"));
        // Setup.ini is itself listed, with the flag St=I, so its bytes are read back after being
        // written, giving the length and CRC of exactly what the medium holds.
        Item("Setup.ini", test::ReadFile(Medium / "Setup.ini"), " St=I");
        // files.lst is written only after every Item call, since each of them appends its line to
        // List.
        Write("files.lst", List);
        fs::copy_file(ORVSETUP_PATH, Medium / "orvsetup");
    }

    void Write(const std::string& name, std::string_view bytes) {
        fs::create_directories(Medium);
        std::ofstream(Medium / name, std::ios::binary) << bytes;
    }
    // A loose file of the distribution with its line in the program list.
    void Item(const std::string& name, const std::string& content, const std::string& flags = "") {
        // Example: prog.txt holding "the program" yields a line starting prog.txt Len=11 CRC=,
        // then any flags such as " St=I", then CR LF.
        Write(name, content);
        List += name + " Len=" + std::to_string(content.size()) +
                " CRC=" + Crc32Text(Crc32(content)) + flags + "\r\n";
    }

    // Starts the program; what it writes goes to OutputFile().
    std::optional<TChildProcess> Start(const std::vector<std::string>& arguments,
                                       const fs::path& program = {}) {
        const fs::path file = program.empty() ? Medium / "orvsetup" : program;
        // O_TRUNC empties the output file at each start, so Output holds only the latest run;
        // O_CLOEXEC keeps these descriptors out of other children.
        const int out =
            ::open(OutputFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        std::vector<std::string> argv{file.string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        int error = 0;
        // argv starts with the program path as its zeroth argument; the parent closes its copies
        // of both descriptors whether or not the spawn succeeded.
        auto child = TChildProcess::Spawn({file.string(), argv, {}, false, in, out, out}, error);
        ::close(in);
        ::close(out);
        if (!child)
            ADD_FAILURE() << "orvsetup cannot start: " << error;
        return child;
    }
    fs::path OutputFile() const { return Root.Dir() / "orvsetup-output.txt"; }

    // Runs the program to its end; its exit code. What it wrote goes to Output.
    int Run(const std::vector<std::string>& arguments, const fs::path& program = {}) {
        auto child = Start(arguments, program);
        if (!child)
            return -1;
        // The output file is read even when Wait gave no exit code, so a hung run still shows what
        // it wrote.
        const auto code = child->Wait(kDeadlineMs);
        Output = test::ReadFile(OutputFile());
        EXPECT_TRUE(code) << "orvsetup did not end";
        return code.value_or(-1);
    }

    // Section COMMON of a log file below drive C:, key by key.
    std::map<std::string, std::string> Log(const std::string& name = "setup.log") const {
        std::map<std::string, std::string> values;
        // The log is in code page 1251 and is converted to UTF-8 to compare with the test's
        // literals.
        std::istringstream lines(Cp1251ToUtf8(test::ReadFile(Root.DriveC() / name)));
        bool common = false;
        for (std::string line; std::getline(lines, line);) {
            // Log lines end in CR LF; the CR is dropped before section names and values are
            // compared.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Each section header resets the flag. Only key=value lines inside [COMMON] are kept,
            // split at the first equals sign, and a repeated key keeps its last value.
            if (line.starts_with("["))
                common = line == "[COMMON]";
            else if (const auto equal = line.find('='); common && equal != std::string::npos)
                values[line.substr(0, equal)] = line.substr(equal + 1);
        }
        return values;
    }

    // The numbered lines of the log in order; they must run from "0" without a gap.
    static std::vector<std::string> Lines(const std::map<std::string, std::string>& log) {
        std::vector<std::string> lines;
        // Collects values under keys 0, 1, 2 and so on up to the first missing number.
        while (log.count(std::to_string(lines.size())) != 0)
            lines.push_back(log.at(std::to_string(lines.size())));
        // Every key must be a collected number or Complete. Keys {0, 1, Complete} give 2 + 1 = 3
        // entries, but {0, 2, Complete} give 1 + 1 against 3, so a gap or any other key fails.
        EXPECT_EQ(lines.size() + log.count("Complete"), log.size());
        return lines;
    }

    // Whether any line contains text as a substring.
    static bool Holds(const std::vector<std::string>& lines, std::string_view text) {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    // The folder that DefaultDir \ORV\Test of Setup.ini and the tests' TARGETDIR point to.
    fs::path Installed() const { return Root.DriveC() / "ORV" / "Test"; }

    test::TNoDisplay NoDisplay;
    test::TTestRoot Root;
    // Built from Root, so Root must stay declared before Medium: members are initialised in
    // declaration order.
    fs::path Medium = Root.DriveC() / "distr";
    std::string List;
    std::string Output;
};

TEST_F(OrvSetupProgramTest, AnUnattendedInstallWritesItsLinesAndCompleteToTheLog) {
    EXPECT_EQ(
        Run({"/AUTO", "/HIDE", "/CD", "/TARGETDIR=\"C:\\\\ORV\\\\Test\"", "/LOG=C:\\setup.log"}), 0)
        << Output;
    EXPECT_EQ(test::ReadFile(Installed() / "prog.txt"), "the program");
    EXPECT_EQ(test::ReadFile(Installed() / "readme.txt"), "read me");
    const auto log = Log();
    // Complete=1 marks a successful operation; 2 marks one that ended with errors, as the
    // following tests show.
    EXPECT_EQ(log.at("Complete"), "1");
    // A clean install reports nothing worth a line; whatever it reports is numbered from 0.
    Lines(log);
    // The check of the installation reports its version under "0".
    EXPECT_EQ(Run({"/AUTO", "/CHECK", "/STARTUP=C:\\ORV\\Test", "/LOG=C:\\check.log"}), 0);
    const auto check = Log("check.log");
    EXPECT_EQ(check.at("Complete"), "1");
    EXPECT_EQ(Lines(check), std::vector<std::string>{"Проверка версии 1.00"});
}

TEST_F(OrvSetupProgramTest, AFailingOperationWritesTwoAndItsErrors) {
    // readme.txt stays in files.lst but is gone from the medium, so copying it fails.
    fs::remove(Medium / "readme.txt");
    // The exit code stays 0 although the operation failed; the failure shows only in the log.
    EXPECT_EQ(Run({"/AUTO", "/CD", "/TARGETDIR=C:\\ORV\\Test", "/LOG=C:\\setup.log"}), 0);
    const auto log = Log();
    EXPECT_EQ(log.at("Complete"), "2");
    EXPECT_TRUE(Holds(Lines(log), "readme.txt"));
}

TEST_F(OrvSetupProgramTest, WithoutAUserTheProgramRunsAutomaticAndHidden) {
    // No "/AUTO": without a display nobody could answer, so the log is written all the same.
    EXPECT_EQ(Run({"/CD", "/TARGETDIR=C:\\ORV\\Test", "/LOG=C:\\setup.log"}), 0) << Output;
    EXPECT_EQ(Log().at("Complete"), "1");
    EXPECT_TRUE(fs::exists(Installed() / "prog.txt"));
}

TEST_F(OrvSetupProgramTest, QuotedAndLowerCaseSwitchesAreTheSwitches) {
    // Each switch is wrapped differently, in double quotes, single quotes or brackets, and is
    // lower or mixed case; all must act as their plain upper-case forms.
    EXPECT_EQ(
        Run({"\"/auto\"", "'/Hide'", "[/cd]", "/targetdir=C:\\ORV\\Test", "/log=C:\\setup.log"}),
        0);
    EXPECT_EQ(Log().at("Complete"), "1");
    EXPECT_TRUE(fs::exists(Installed() / "prog.txt"));
}

TEST_F(OrvSetupProgramTest, TheLastOperationSwitchWins) {
    // A first install puts version 1.00 in place so the later check has something to find.
    ASSERT_EQ(Run({"/AUTO", "/CD", "/TARGETDIR=C:\\ORV\\Test", "/LOG=C:\\setup.log"}), 0);
    ASSERT_EQ(Log().at("Complete"), "1");
    // The update file does not exist: had "/RNW" won, the log would say so.
    EXPECT_EQ(Run({"/AUTO", "/RNW=\"C:\\\\missing\\\\TE101x00.rnw\"", "/CHECK",
                   "/STARTUP=C:\\ORV\\Test", "/LOG=C:\\check.log"}),
              0);
    const auto log = Log("check.log");
    EXPECT_EQ(log.at("Complete"), "1");
    const std::vector<std::string> lines = Lines(log);
    EXPECT_TRUE(Holds(lines, "Проверка версии 1.00"));
    EXPECT_FALSE(Holds(lines, "TE101x00"));
}

TEST_F(OrvSetupProgramTest, AMissingStartFolderEndsWithOneAndMessage80) {
    // The medium is found but the start folder does not exist. The run gives exit code 1,
    // Complete=2 and one numbered line, and the target folder is never created.
    EXPECT_EQ(Run({"/AUTO", "/CD", "/TARGETDIR=C:\\ORV\\Test", "/STARTUP=C:\\missing",
                   "/LOG=C:\\setup.log"}),
              1);
    const auto log = Log();
    EXPECT_EQ(log.at("Complete"), "2");
    // The folder in the message gains a trailing backslash; this is runtime message 80, the one
    // the language test overrides.
    EXPECT_EQ(Lines(log),
              std::vector<std::string>{"Неправильно указан стартовый каталог (C:\\missing\\)"});
    EXPECT_FALSE(fs::exists(Installed()));
}

TEST_F(OrvSetupProgramTest, PathsWithDoubledBackslashesAndUncPaths) {
    const struct {
        std::string Startup;
        std::string Target;
        fs::path Installed;
    } cases[] = {
        // As the program itself writes paths: every backslash doubled, in quotes.
        {"/STARTUP=\"C:\\\\distr\\\\\"", "/TARGETDIR=\"C:\\\\ORV\\\\Doubled\"", "ORV/Doubled"},
        // A UNC path written plainly, and with doubled backslashes.
        {"/STARTUP=\\\\srv\\distr", "/TARGETDIR=C:\\ORV\\Plain", "ORV/Plain"},
        {"/STARTUP=\"\\\\\\\\srv\\\\distr\"", "/TARGETDIR=C:\\ORV\\Unc", "ORV/Unc"},
    };
    // Each case installs into its own target folder, so an earlier run's files cannot satisfy a
    // later case.
    for (const auto& c : cases) {
        EXPECT_EQ(Run({"/AUTO", "/CD", c.Startup, c.Target, "/LOG=C:\\setup.log"}), 0) << Output;
        EXPECT_EQ(Log().at("Complete"), "1") << c.Startup;
        EXPECT_EQ(test::ReadFile(Root.DriveC() / c.Installed / "prog.txt"), "the program")
            << c.Startup;
    }
}

TEST_F(OrvSetupProgramTest, AStartFolderOnASubstitutedDriveIsMappedAgain) {
    // T: is not a drive of drives.ini. The run must map it again onto the folder given by
    // STARTUP_MAP, and that substitution is still in place after the program ends.
    EXPECT_EQ(Run({"/AUTO", "/CD", "/STARTUP=T:\\\\", "/STARTUP_MAP=\"C:\\\\distr\"",
                   "/TARGETDIR=C:\\ORV\\Test", "/LOG=C:\\setup.log"}),
              0)
        << Output;
    EXPECT_EQ(SubstitutionTarget('T'), "C:\\distr");
    EXPECT_EQ(Log().at("Complete"), "1");
    EXPECT_TRUE(fs::exists(Installed() / "prog.txt"));
}

TEST_F(OrvSetupProgramTest, ALanguageOfTheCommandLineOnlyWhenTheFileHoldsIt) {
    using namespace lngtest;
    // Builds one language record whose Runtime messages section replaces message 80 with the given
    // text, as UTF-16 with a byte order mark.
    const auto language = [](const std::string& id, std::u16string_view text) {
        return Record("Name", id,
                      TextBlock(u"\uFEFF[Runtime messages]\r\n80=" + std::u16string(text)));
    };
    Write("orvsetup.lng", LanguageFile({language("$00000409", u"Wrong start folder (%s)"),
                                        language("$00000407", u"Falscher Startordner (%s)")}));
    // The stored language is $00000409, which the file also holds.
    Root.Write("drive_c/windows/orv.ini", "[Common]\nLanguageID=$00000409\n");
    const struct {
        std::string Id;
        std::string Line;
    } cases[] = {
        {"$00000999", "Wrong start folder (C:\\missing\\)"},
        {"$00000407", "Falscher Startordner (C:\\missing\\)"},
    };
    // $00000999 is not in orvsetup.lng, so the stored $00000409 applies and the message is
    // English; $00000407 is in the file and wins over the stored choice.
    for (const auto& c : cases) {
        // Without /CD the missing start folder still gives exit code 1 and the single line of
        // message 80.
        EXPECT_EQ(Run({"/AUTO", "/LANGUAGE=" + c.Id, "/STARTUP=C:\\missing", "/LOG=C:\\setup.log"}),
                  1);
        EXPECT_EQ(Lines(Log()), std::vector<std::string>{c.Line}) << c.Id;
    }
    // Nothing is stored.
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "windows/orv.ini"),
              "[Common]\nLanguageID=$00000409\n");
}

TEST_F(OrvSetupProgramTest, AProgressWindowGetsTheOperationThenThePositions) {
    int error = 0;
    // Registers a window with the class and caption of a progress form; its handle reaches the
    // program through /PROGRESSINFO.
    auto window = TMessageWindow::Register("TProgressForm", "Ход установки", error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(Run({"/AUTO", "/HIDE", "/CD", "/TARGETDIR=C:\\ORV\\Test", "/LOG=C:\\setup.log",
                   "/PROGRESSINFO=" + std::to_string(window->Handle())}),
              0);
    EXPECT_EQ(Log().at("Complete"), "1");
    std::vector<std::pair<std::int64_t, std::int64_t>> received;
    // Drains the messages queued for the window after the program has ended, keeping only
    // OrvSetupProgressInfo ones.
    while (auto message = window->Receive()) {
        if (message->Name == "OrvSetupProgressInfo")
            received.emplace_back(message->WParam, message->LParam);
    }
    ASSERT_GE(received.size(), 2u);
    // The first message carries 5 and 1; each later one carries 2 with a position from 0 to 100
    // inclusive.
    EXPECT_EQ(received[0], std::make_pair(std::int64_t{5}, std::int64_t{1}));
    for (std::size_t i = 1; i < received.size(); ++i) {
        EXPECT_EQ(received[i].first, 2);
        EXPECT_GE(received[i].second, 0);
        EXPECT_LE(received[i].second, 100);
    }
}

TEST_F(OrvSetupProgramTest, TheWorkEventIsSetAtTheEndOfTheOperation) {
    int error = 0;
    bool existed = false;
    // The event exists before the run, so the test can check its state afterwards; Wait(0) reports
    // whether it is set without waiting.
    auto event = TNamedEvent::Create("ORVSETUP_ISWORK", true, false, EObjectAccess::CurrentUser,
                                     error, existed);
    ASSERT_TRUE(event) << error;
    EXPECT_EQ(Run({"/AUTO", "/CHECK", "/LOG=C:\\setup.log"}), 0);
    EXPECT_TRUE(event->Wait(0));
}

TEST_F(OrvSetupProgramTest, WithoutArgumentsTheLauncherBesideItStartsInstead) {
    const fs::path marker = Root.Dir() / "launcher-started";
    // A shell script named setup writes its argument count into the marker file.
    Write("setup", "#!/bin/sh\necho \"$#\" > '" + marker.string() + "'\n");
    fs::permissions(Medium / "setup", fs::perms::owner_exec, fs::perm_options::add);
    // With no arguments orvsetup starts the script beside it and itself ends with 0.
    EXPECT_EQ(Run({}), 0);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // The script may still run after orvsetup ends, so the test polls for up to 20 seconds; an
    // existing but empty marker means echo has not written yet.
    while (!fs::exists(marker) || test::ReadFile(marker).empty()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the launcher did not start";
        std::this_thread::sleep_for(10ms);
    }
    // 0 means the launcher got no arguments.
    EXPECT_EQ(test::ReadFile(marker), "0\n");
    // With any argument at all the program runs itself.
    fs::remove(marker);
    EXPECT_EQ(Run({"/UNKNOWN"}), 0);
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(OrvSetupProgramTest, TheLaunchersInstallerInstallsUnattendedWithTheArgumentsPassedOn) {
    // The real launcher takes the name setup in the medium.
    fs::copy_file(ORV_SETUP_PATH, Medium / "setup");
    int error = 0;
    bool existed = false;
    auto event = TNamedEvent::Create("ORVSETUP_ISWORK", true, false, EObjectAccess::CurrentUser,
                                     error, existed);
    ASSERT_TRUE(event) << error;
    // The launcher ends at once; the installer it started from its work
    // folder does the work with the medium as its start folder.
    EXPECT_EQ(Run({"/AUTO", "/HIDE", "/CD", "/TARGETDIR=C:\\ORV\\Test", "/LOG=C:\\setup.log"},
                  Medium / "setup"),
              0)
        << Output;
    // The event is set at the end of the operation, which can come before the installer's process
    // has ended.
    ASSERT_TRUE(event->Wait(kDeadlineMs)) << "the installer did not finish";
    // Finds the installer by the end of its upper-cased image path, a copy running from the
    // ORVSETUP.TMP\0 work folder.
    const auto installerRuns = [] {
        for (const TProcessInfo& process : EnumerateProcesses())
            if (UpperCase(process.ImageName).ends_with("\\ORVSETUP.TMP\\0\\ORVSETUP"))
                return true;
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Waits for that process to end before reading the log, failing after 20 seconds.
    while (installerRuns()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the installer did not end";
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(Log().at("Complete"), "1");
    EXPECT_EQ(test::ReadFile(Installed() / "prog.txt"), "the program");
}

TEST_F(OrvSetupProgramTest, WithADisplayTheMainWindowOpensAndACloseRequestEndsTheProgram) {
    // Without an X server the test is skipped rather than failed.
    const test::TVirtualDisplay display;
    if (!display.Started())
        GTEST_SKIP() << "no X server (Xvfb) to show the window on";
    // No setup file lies in the medium here, so the run without arguments stays with orvsetup
    // itself.
    auto child = Start({});
    ASSERT_TRUE(child);
    // The window is one of the user's top-level windows under its class and
    // caption once it is up.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    std::optional<TWindowHandle> window;
    // The expected caption ends with Проба, the ProductName1 of Setup.ini.
    while (!(window = FindWindow("TMainForm", "Установка программы Проба"))) {
        // If the program has already exited, or the window is still missing at the deadline, the
        // child is killed and reaped and the test fails with its output.
        if (std::chrono::steady_clock::now() > deadline || child->Wait(0)) {
            ::kill(child->Pid(), SIGKILL);
            child->Wait(kDeadlineMs);
            FAIL() << "the main window did not open: " << test::ReadFile(OutputFile());
        }
        std::this_thread::sleep_for(10ms);
    }
    // A close request posted to the window must end the program with exit code 0 and leave no such
    // window.
    EXPECT_TRUE(PostWindowMessage(*window, wm::Close, 0, 0));
    const std::optional<int> code = child->Wait(kDeadlineMs);
    // A child still running after the deadline is killed so it does not outlive the test.
    if (!code)
        ::kill(child->Pid(), SIGKILL);
    EXPECT_EQ(code, 0) << test::ReadFile(OutputFile());
    EXPECT_FALSE(FindWindow("TMainForm", "Установка программы Проба"));
}

// A machine whose drives no longer hold the programs' folder (no Z:): each
// program says so, never ends with an uncaught exception, and installs
// nothing. orvsetup keeps its exit code 0 for errors before its window; the
// launcher ends with 1.
TEST_F(OrvSetupProgramTest, AProgramNoDriveHoldsEndsWithItsMessage) {
    // Without Z:, the folder Root.Dir()/outside lies on no drive of the machine.
    Root.Write("drives.ini", "[Drive C]\nType=fixed\nPath=drive_c\n");
    const fs::path outside = Root.Dir() / "outside";
    fs::create_directories(outside);
    const struct {
        std::string Name;
        fs::path Program;
        int Code;
    } cases[] = {{"orvsetup", ORVSETUP_PATH, 1}, {"setup", ORV_SETUP_PATH, 1}};
    for (const auto& c : cases) {
        fs::copy_file(c.Program, outside / c.Name);
        // Both programs run from outside with the usual install switches and must end with code 1.
        EXPECT_EQ(Run({"/AUTO", "/CD", "/TARGETDIR=C:\\ORV\\Test", "/LOG=C:\\setup.log"},
                      outside / c.Name),
                  c.Code)
            << c.Name << ": " << Output;
        // The message names the program's own host path.
        EXPECT_NE(Output.find("Путь \"" + (outside / c.Name).string() +
                              "\" не лежит ни на одном диске машины."),
                  std::string::npos)
            << c.Name << ": " << Output;
    }
    // Neither run may create the target folder.
    EXPECT_FALSE(fs::exists(Installed()));
}

} // namespace
} // namespace orv
