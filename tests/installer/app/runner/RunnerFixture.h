/*
 * Test scaffolding for the operation runner: a recording front end and a fixture that builds a
 * small distribution on an emulated machine. The runner calls the front end for every box, event
 * and progress change. The recorder stores these in public fields for the tests and answers boxes
 * from a queue. The fixture's SetUp writes three loose files and a Setup.ini whose program list
 * carries each file's length and CRC. Start() makes a new runner with its engine on a chosen start
 * directory, and the log helpers read back what unattended runs wrote.
 */
#pragma once

#include "foundation/core/Crc_32.h"
#include "foundation/run/ProgramRun.h"
#include "installer/app/runner/OperationRunner.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/registry/PrivateProfile.h"
#include "platform/text/CodePage1251.h"
#include "tests/support/TestRoot.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace orv::test {

// A front end that records what the runner shows and answers from a list
// (Yes when the list is empty).
class TRecordingFrontEnd : public TRunnerFrontEnd {
public:
    // False makes the runner treat the window as hidden, as in unattended runs.
    bool Shown = true;
    TRunnerChoices CheckBoxes;
    // Consumed one per multi-button box. Single-button boxes take none.
    std::deque<int> Answers;
    std::vector<TMessageBoxRequest> Boxes;
    std::vector<TProgressView> ProgressViews;
    std::vector<std::string> Events;
    std::vector<std::string> UpdateFiles;
    std::optional<std::string> LogFile;
    std::optional<std::string> Directory;
    // Runs inside every pump of the event queue (the window's clicks).
    std::function<void()> OnPump;
    // One entry per RowsAdded call: the index of its first new row.
    std::vector<std::size_t> FirstNewRows;
    int Closes = 0;
    int Pumps = 0;

    bool WindowShown() const override { return Shown; }
    void ProcessMessages() override {
        ++Pumps;
        if (OnPump)
            OnPump();
    }
    void OperationRunning(bool running) override { Events.push_back(running ? "running" : "idle"); }
    void RowsAdded(std::size_t first) override { FirstNewRows.push_back(first); }
    void RowsCleared() override { Events.push_back("cleared"); }
    void ProgressChanged(const TProgressView& view) override { ProgressViews.push_back(view); }
    void DescriptionReloaded() override { Events.push_back("reloaded"); }
    void CloseWindow() override { ++Closes; }
    int Present(const TMessageBoxRequest& request) override {
        Boxes.push_back(request);
        // A box with at most one button returns Ok without using an answer, so queued answers stay
        // lined up with real questions.
        if (request.Buttons.size() <= 1)
            return id::Ok;
        if (Answers.empty())
            return id::Yes;
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    // The file request is always answered with 2. In the tests a missing file stops the install
    // this way.
    int RequestFile(std::string&, const std::string&, const std::string&) override { return 2; }
    bool ConfirmReboot() override { return false; }
    std::optional<std::string> SelectDirectory(const std::string&,
                                               const std::string& initialDir) override {
        // With no directory set, the initial directory is accepted unchanged.
        return Directory ? Directory : std::optional<std::string>(initialDir);
    }
    std::optional<TRestoreChoice> ChooseRestore() override { return std::nullopt; }
    std::vector<std::string> ChooseUpdateFiles(const TUpdateFilesRequest&) override {
        return UpdateFiles;
    }
    std::optional<std::string> ChooseLogFile(const TLogFileRequest&) override { return LogFile; }
    TRunnerChoices Choices() const override { return CheckBoxes; }
    void ShowInstallation(const TInstallationView& view) override {
        Events.push_back("installation " + view.Dir);
    }
    void StartFreeSpace() override { Events.push_back("free space"); }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const TMessageBoxRequest& box : Boxes)
            texts.push_back(box.Text);
        return texts;
    }
};

// A machine with a small distribution in C:\distr (a program list of three
// loose files) and the running installer C:\setup\orvsetup.exe.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        Run = std::make_unique<TProgramRun>(ESettingsChoice::None, "C:\\setup\\orvsetup.exe");
        Loose("orvauto.exe", "program 1");
        Loose("orvauto.ini", "settings 1");
        Loose("readme.txt", "read me");
        WriteSetupIni("");
    }
    void TearDown() override {
        Runner.reset();
        Run.reset();
    }

    std::filesystem::path Distr() const { return Root.DriveC() / "distr"; }
    std::filesystem::path Installed() const { return Root.DriveC() / "ORV/ORVAUTO"; }

    void Write(const std::string& name, std::string_view bytes) {
        std::filesystem::create_directories(Distr());
        std::ofstream(Distr() / name, std::ios::binary) << bytes;
    }
    static std::string ListLine(const std::string& name, const std::string& content,
                                const std::string& flags = {}) {
        // Builds a program-list line from the exact bytes, e.g. "readme.txt Len=7 CRC=" followed
        // by the CRC of "read me" and any flags.
        return name + " Len=" + std::to_string(content.size()) +
               " CRC=" + Crc32Text(Crc32(content)) + flags + "\r\n";
    }
    // A file of the distribution and its line in the program list.
    void Loose(const std::string& name, const std::string& content) {
        Write(name, content);
        Lines += ListLine(name, content);
    }
    // The description (which the installation keeps) and the program list.
    void WriteSetupIni(const std::string& extra) {
        // The description is converted to CP1251 before it is written and listed, so the length
        // and CRC in the list match the bytes on disk.
        const std::string setup = Utf8ToCp1251("[Products]\r\nProduct1=ORVAUTO\r\n[ORVAUTO]\r\n"
                                               "ProductName1=Калькулятор\r\nVersion=6.01\r\n"
                                               "FilesLst=orvauto.lst\r\nMainFile=orvauto.exe\r\n"
                                               "DefaultDir=\\ORV\\ORVAUTO\r\n" +
                                               extra);
        Write("Setup.ini", setup);
        // Lines must already hold the loose files. Setup.ini is listed last with its own flag, so
        // this runs after every Loose call.
        Write("orvauto.lst", Lines + ListLine("Setup.ini", setup, " St=I"));
    }

    // A runner on the start directory with its engine.
    TOperationRunner& Start(TRunnerOptions options, const std::string& startDir = "C:\\distr\\") {
        // The old runner is destroyed first, so only one exists at a time. A reference from an
        // earlier Start must not be used after the next one.
        Runner.reset();
        options.StartDir = startDir;
        Runner = std::make_unique<TOperationRunner>(options, FrontEnd);
        // The engine is created right away, so tests can reach Engine() without running an
        // operation.
        Runner->CreateEngine("");
        return *Runner;
    }
    static TRunnerOptions Automatic() {
        TRunnerOptions options;
        options.Automatic = true;
        return options;
    }
    // Installs the distribution unattended into C:\ORV\ORVAUTO.
    void InstallQuietly() {
        // The front end is hidden for the install, then replaced with a fresh recorder, so the
        // test sees nothing of the setup run. Its Shown value is put back afterwards.
        const bool shown = FrontEnd.Shown;
        FrontEnd.Shown = false;
        ASSERT_TRUE(
            Start(Automatic()).RunOperation(opInstall, "C:\\ORV\\ORVAUTO", "ORV", true, false));
        FrontEnd = TRecordingFrontEnd();
        FrontEnd.Shown = shown;
    }

    // Section COMMON of the automatic-mode log.
    static std::string LogValue(const std::string& key) {
        return GetProfileString("orvsetup.log", "COMMON", key, "<none>");
    }
    static std::vector<std::string> LogKeys() {
        return GetProfileKeyNames("orvsetup.log", "COMMON");
    }

    TTestRoot Root;
    std::unique_ptr<TProgramRun> Run;
    TRecordingFrontEnd FrontEnd;
    std::unique_ptr<TOperationRunner> Runner;
    // The program-list lines gathered by Loose, which WriteSetupIni writes out.
    std::string Lines;
};

} // namespace orv::test
