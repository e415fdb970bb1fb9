/*
 * End-to-end tests of the operation runner on the fixture's emulated machine. Each test starts a
 * runner against a recording front end, runs an install, check, update, distribution or log save,
 * and then inspects the rows, the boxes and events the front end recorded, and the effects on
 * disk. Unattended runs are checked through the COMMON section of orvsetup.log: numbered rows in
 * order, then Complete set to 1 on success or 2 on errors. Other tests check window messages to
 * registered windows, the named work event, aborts from the pump, and handing an install to a
 * scripted service process.
 */
#include "foundation/files/ShTools.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/common/RenewPath.h"
#include "platform/files/FileBeside.h"
#include "platform/objects/NamedEvent.h"
#include "platform/windows/WindowMessages.h"
#include "tests/installer/app/runner/RunnerFixture.h"
#include "tests/support/TestChild.h"

#include <algorithm>

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// Every message a window received, without waiting.
std::vector<TWindowMessage> Received(TMessageWindow& window) {
    // WaitMessage with a zero timeout returns empty once the queue is drained, which ends the
    // loop.
    std::vector<TWindowMessage> messages;
    while (auto message = window.WaitMessage(0))
        messages.push_back(*message);
    return messages;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::ranges::find(texts, text) != texts.end();
}

TEST_F(RunnerTest, AnUnattendedInstallLogsItsNumberedLinesAndCompleteOne) {
    int error = 0;
    // A window of this class is registered so the runner's change notice has somewhere to land.
    // Exactly one notice is expected.
    auto bar = TMessageWindow::Register("TOrvBar", "bar", error);
    ASSERT_TRUE(bar);
    // Taken before the run, so the check at the end proves that this run sent a notice.
    const int notices = AssociationChangeNotices();
    // Hidden front end: the run is treated as unattended, so no box is presented.
    FrontEnd.Shown = false;
    TOperationRunner& runner = Start(Automatic());

    EXPECT_TRUE(runner.RunOperation(opInstall, "C:\\ORV\\ORVAUTO", "ORV", true, false));

    EXPECT_EQ(ReadFile(Installed() / "orvauto.exe"), "program 1");
    EXPECT_EQ(LogValue("Complete"), "1");
    const std::vector<std::string> keys = LogKeys();
    ASSERT_FALSE(keys.empty());
    // "0", "1", ... in order, then Complete.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        EXPECT_EQ(keys[i], std::to_string(i));
        EXPECT_EQ(LogValue(keys[i]), runner.Rows()[i].Text);
    }
    EXPECT_EQ(keys.back(), "Complete");
    // One key per row plus Complete, so no row was logged twice or missed.
    EXPECT_EQ(runner.Rows().size() + 1, keys.size());
    // Hidden: no box, and the window is closed; the others hear of the change.
    EXPECT_TRUE(FrontEnd.Boxes.empty());
    EXPECT_EQ(FrontEnd.Closes, 1);
    const auto messages = Received(*bar);
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].Name, "OrvBarUpdate");
    EXPECT_GT(AssociationChangeNotices(), notices);
}

TEST_F(RunnerTest, AFailingCheckLogsItsErrorsWithCompleteTwoAndTellsNobody) {
    InstallQuietly();
    // Removing a listed file makes the check find an error.
    fs::remove(Installed() / "readme.txt");
    int error = 0;
    auto bar = TMessageWindow::Register("TOrvBar", "bar", error);
    ASSERT_TRUE(bar);
    const int notices = AssociationChangeNotices();
    FrontEnd.Shown = false;
    TOperationRunner& runner = Start(Automatic(), "C:\\ORV\\ORVAUTO\\");

    EXPECT_FALSE(runner.RunOperation(opCheck, {}, {}, true, false));

    EXPECT_EQ(LogValue("Complete"), "2");
    EXPECT_GE(runner.ErrorCount(), 1);
    bool errorLogged = false;
    for (std::size_t i = 0; i < runner.Rows().size(); ++i) {
        if (runner.Rows()[i].Kind == kMessageError) {
            errorLogged = true;
            // Error rows are logged under their row index, the same numbering as every other row.
            EXPECT_EQ(LogValue(std::to_string(i)), runner.Rows()[i].Text);
        }
    }
    EXPECT_TRUE(errorLogged);
    // A failed check sends no update to windows of the bar's class and no association-change
    // notice.
    EXPECT_TRUE(Received(*bar).empty());
    EXPECT_EQ(AssociationChangeNotices(), notices);
}

TEST_F(RunnerTest, AMessageOfThreeLinesIsOneErrorInThreeRowsAndThreeKeys) {
    TOperationRunner& runner = Start(Automatic());
    runner.AddMessage(kMessageWarning, "warning");
    // Lines are split on both "\r\n" and "\n", and the trailing break adds no empty row, so one
    // error becomes exactly three rows.
    runner.AddMessage(kMessageError, "first\r\nsecond\nthird\r\n");

    // A multi-line message counts once toward ErrorCount, however many rows it takes.
    EXPECT_EQ(runner.ErrorCount(), 1);
    ASSERT_EQ(runner.Rows().size(), 4U);
    EXPECT_EQ(runner.Rows()[3].Text, "third");
    EXPECT_EQ(runner.Rows()[3].Kind, kMessageError);
    // RowsAdded fires once per AddMessage, with the index of its first new row: 0 for the warning,
    // 1 for the error.
    EXPECT_EQ(FrontEnd.FirstNewRows, (std::vector<std::size_t>{0, 1}));
    // The start failure becomes row 4, after the warning and the three error lines, and sets
    // Complete to 2.
    runner.ReportStartFailure("start failed");
    EXPECT_EQ(LogValue("0"), "warning");
    EXPECT_EQ(LogValue("2"), "second");
    EXPECT_EQ(LogValue("4"), "start failed");
    EXPECT_EQ(LogValue("Complete"), "2");
}

TEST_F(RunnerTest, OnlyWarningsStillCompleteWithOne) {
    // The readme is kept in place on a second install: a warning at most.
    InstallQuietly();
    FrontEnd.Shown = false;
    TOperationRunner& runner = Start(Automatic());
    // The second install finishes with warnings at most, and this check needs that.
    EXPECT_TRUE(runner.RunOperation(opInstall, "C:\\ORV\\ORVAUTO", "ORV", true, false));
    // A warning added after the run leaves ErrorCount at 0 and Complete at 1.
    runner.AddMessage(kMessageWarning, "only a warning");
    EXPECT_EQ(runner.ErrorCount(), 0);
    EXPECT_EQ(LogValue("Complete"), "1");
}

TEST_F(RunnerTest, AnUnattendedQuestionTakesTheAnswerForNobodyAndIsLogged) {
    InstallQuietly();
    {
        FrontEnd.Shown = false;
        TOperationRunner& runner = Start(Automatic());
        // Unattended, the question about the installed copy is answered No without a box, and both
        // the finding and the answer are logged as rows.
        runner.OfferInstalledCopy();
        EXPECT_TRUE(FrontEnd.Boxes.empty());
        // Declining skips the installation view, so only the free-space refresh is requested.
        EXPECT_EQ(FrontEnd.Events, (std::vector<std::string>{"free space"}));
        ASSERT_EQ(runner.Rows().size(), 2U);
        EXPECT_EQ(runner.Rows()[0].Text, "В каталоге C:\\ORV\\ORVAUTO обнаружена установленная "
                                         "версия программы \"Калькулятор\".");
        EXPECT_EQ(runner.Rows()[1].Text, "Установить программу в тот же каталог с сохранением "
                                         "установок пользователя ? -> Нет");
        EXPECT_EQ(LogValue("1"), runner.Rows()[1].Text);
    }
    // A fresh recorder drops the first part's events, so the checks below see only the
    // distribution.
    FrontEnd = TRecordingFrontEnd();
    FrontEnd.Shown = false;
    TOperationRunner& runner = Start(Automatic(), "C:\\ORV\\ORVAUTO\\");
    // The check before a distribution is declined for an absent user; the
    // distribution goes to the proposed directory.
    EXPECT_TRUE(runner.BuildDistribution(false));
    EXPECT_TRUE(FrontEnd.Boxes.empty());
    // The version 6.01 appears as "6_01" in the distribution's output path.
    EXPECT_TRUE(fs::exists(Root.DriveC() / "ORVDISTR/ORVAUTO/6_01/orvauto.exe"));
    EXPECT_EQ(LogValue("Complete"), "1");
}

TEST_F(RunnerTest, AProgressWindowGetsTheOperationThenThePositionsAndNothingElse) {
    int error = 0;
    // The runner is given this window's handle through the options, so progress goes to it as
    // messages.
    auto window = TMessageWindow::Register("TProgress", "progress", error);
    ASSERT_TRUE(window);
    TRunnerOptions options = Automatic();
    options.ProgressWindow = window->Handle();
    TOperationRunner& runner = Start(options);

    EXPECT_TRUE(runner.RunOperation(opInstall, "C:\\ORV\\ORVAUTO", "ORV", true, false));

    std::vector<TWindowMessage> messages = Received(*window);
    // Other message names are dropped, leaving only progress reports.
    std::erase_if(messages, [](const TWindowMessage& message) {
        return message.Name != "OrvSetupProgressInfo";
    });
    ASSERT_GE(messages.size(), 2U);
    EXPECT_EQ(messages[0].Name, "OrvSetupProgressInfo");
    // The first report carries the operation (WParam 5 with the operation code). Each later one
    // carries a position (WParam 2) from 0 to 100.
    EXPECT_EQ(messages[0].WParam, 5);
    EXPECT_EQ(messages[0].LParam, opInstall);
    for (std::size_t i = 1; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i].WParam, 2);
        EXPECT_GE(messages[i].LParam, 0);
        EXPECT_LE(messages[i].LParam, 100);
    }
    // When a progress window is given, the front end's own progress view is not fed.
    EXPECT_TRUE(FrontEnd.ProgressViews.empty());
}

TEST_F(RunnerTest, TheEndOfACommandLineRunSetsTheWorkEvent) {
    int error = 0;
    bool existed = false;
    // The event is created here before the runner opens it, so OpenWorkEvent finds an existing
    // object that the test can wait on.
    auto event = TNamedEvent::Create("ORVSETUP_ISWORK", true, false, EObjectAccess::CurrentUser,
                                     error, existed);
    ASSERT_TRUE(event);
    FrontEnd.Shown = false;
    TOperationRunner& runner = Start(Automatic());
    runner.OpenWorkEvent();
    // Nothing is set until the run ends.
    EXPECT_FALSE(event->Wait(0));
    EXPECT_TRUE(runner.RunOperation(opInstall, "C:\\ORV\\ORVAUTO", "ORV", true, false));
    EXPECT_TRUE(event->Wait(0));
}

TEST_F(RunnerTest, TheWindowShowsTheResultAndTheRunProgramQuestion) {
    InstallQuietly();
    {
        TOperationRunner& runner = Start({}, "C:\\ORV\\ORVAUTO\\");
        EXPECT_TRUE(runner.RunOperation(opCheck, {}, {}, true, false));
        // A successful check with a visible window ends in one information box and leaves the
        // window open.
        ASSERT_EQ(FrontEnd.Boxes.size(), 1U);
        EXPECT_EQ(FrontEnd.Boxes[0].Text, "Проверка программы завершена. Ошибок не обнаружено.");
        EXPECT_EQ(FrontEnd.Boxes[0].Icon, EMessageBoxIcon::Information);
        EXPECT_EQ(FrontEnd.Closes, 0);
        EXPECT_FALSE(FrontEnd.ProgressViews.empty());
        // The list is cleared before the operation starts, and the description is reloaded last,
        // after it finishes.
        EXPECT_EQ(FrontEnd.Events.front(), "cleared");
        EXPECT_TRUE(Has(FrontEnd.Events, "running"));
        EXPECT_EQ(FrontEnd.Events.back(), "reloaded");
    }
    FrontEnd = TRecordingFrontEnd();
    fs::remove(Installed() / "readme.txt");
    {
        TOperationRunner& runner = Start({}, "C:\\ORV\\ORVAUTO\\");
        EXPECT_FALSE(runner.RunOperation(opCheck, {}, {}, true, false));
        ASSERT_EQ(FrontEnd.Boxes.size(), 1U);
        EXPECT_EQ(FrontEnd.Boxes[0].Text, "Проверка программы завершена. Были ошибки.");
        EXPECT_EQ(FrontEnd.Boxes[0].Icon, EMessageBoxIcon::Warning);
    }
    // A successful install asks to run the program instead of the result box,
    // and closes the window.
    FrontEnd = TRecordingFrontEnd();
    // Yes answers the engine's question about the installation it found. No declines running the
    // program, and the window still closes.
    FrontEnd.Answers = {id::Yes, id::No};
    TOperationRunner& runner = Start({});
    EXPECT_TRUE(runner.RunOperation(opInstall, "C:\\ORV\\ORVAUTO", "ORV", true, false));
    // The engine's question about the installation found, then the runner's.
    ASSERT_EQ(FrontEnd.Boxes.size(), 2U);
    EXPECT_EQ(FrontEnd.Boxes[1].Text,
              "Установка программы \"Калькулятор\" завершена.\r\nЗапустить программу ?");
    EXPECT_EQ(FrontEnd.Closes, 1);
}

TEST_F(RunnerTest, AnAbortConfirmedInTheWindowStopsTheOperation) {
    TOperationRunner& runner = Start({});
    bool asked = false;
    // The pump is the only place where a window click can come in during the run, so the test
    // aborts from there, once.
    FrontEnd.OnPump = [&] {
        if (runner.Running() && !asked) {
            asked = true;
            runner.Abort();
        }
    };
    // Yes confirms the abort question. That question defaults to No, so pressing Enter would not
    // stop the run.
    FrontEnd.Answers = {id::Yes};
    EXPECT_FALSE(runner.RunOperation(opInstall, "C:\\ORV\\ORVAUTO", "ORV", true, false));
    ASSERT_FALSE(FrontEnd.Boxes.empty());
    EXPECT_EQ(FrontEnd.Boxes[0].Text, "Прервать установку программы?");
    EXPECT_EQ(FrontEnd.Boxes[0].DefaultId, id::No);
    bool stopped = false;
    for (const TMessageRow& row : runner.Rows())
        stopped =
            stopped || (row.Kind == kMessageError && row.Text.ends_with("прервана пользователем"));
    EXPECT_TRUE(stopped);
    // At least one of the three files is missing, so the install did not complete before it
    // stopped.
    EXPECT_FALSE(fs::exists(Installed() / "readme.txt") &&
                 fs::exists(Installed() / "orvauto.ini") &&
                 fs::exists(Installed() / "orvauto.exe"));
}

// A stop that comes back with the last file's progress report ends the
// install as stopped: its message, the result with errors and, unattended,
// Complete=2; the program is not offered to run, nothing is recorded.
TEST_F(RunnerTest, AStopAtTheLastFileEndsTheInstallAsStopped) {
    {
        TOperationRunner& runner = Start({});
        // Aborts when the progress bar shows 100 and no abort is pending yet, so the stop arrives
        // with the last file's report.
        FrontEnd.OnPump = [&] {
            if (runner.Running() && runner.ProgressView().Position == 100 &&
                !runner.AbortRequested())
                runner.Abort();
        };
        EXPECT_FALSE(runner.RunOperation(opInstall, "C:\\ORV\\ORVAUTO", "ORV", true, false));
        ASSERT_FALSE(runner.Rows().empty());
        EXPECT_EQ(runner.Rows().back().Text, "Установка прервана пользователем");
        EXPECT_EQ(FrontEnd.BoxTexts().back(), "Установка программы завершена. Были ошибки.");
    }
    FrontEnd = TRecordingFrontEnd();
    FrontEnd.Shown = false;
    TOperationRunner& runner = Start(Automatic());
    TOrvSetup& engine = *runner.Engine();
    // The init-capture keeps the original callback, so progress is still reported before the
    // wrapper sets abort.
    engine.OnProgress = [report = engine.OnProgress](const std::string& caption,
                                                     const std::string& text, int& abort,
                                                     int percent, const std::string& extra) {
        report(caption, text, abort, percent, extra);
        if (caption == "Копирование файлов" && percent == 100)
            abort = -1;
    };
    EXPECT_FALSE(runner.RunOperation(opInstall, "C:\\ORV\\ORVAUTO", "ORV", true, false));
    EXPECT_EQ(LogValue("Complete"), "2");
    ASSERT_FALSE(runner.Rows().empty());
    EXPECT_EQ(runner.Rows().back().Text, "Установка прервана пользователем");
    // A stopped install records no InstallPath for the product.
    EXPECT_EQ(GetProfileString("orv.ini", "ORVAUTO", "InstallPath", ""), "");
}

// Started on an installation, orvsetup first removes what a killed run left.
TEST_F(RunnerTest, AStartOnAnInstallationRemovesThePartsOfDeadRuns) {
    InstallQuietly();
    // A file created beside the program stands for what a killed run left behind. Start alone must
    // remove it.
    const fs::path dead = CreateFileBeside(Installed() / "orvauto.exe").Path;
    Start({}, "C:\\ORV\\ORVAUTO\\");
    EXPECT_FALSE(fs::exists(dead));
}

TEST_F(RunnerTest, TheInstallButtonRefusesNoDirectoryAndARootAndRemembersTheDrive) {
    TOperationRunner& runner = Start({});
    // The blank value gets the "no directory" message. A bare drive, a drive root and a UNC share
    // root each get the root-directory message.
    for (const std::string dir : {"  ", "D:", "C:\\", "\\\\server\\share\\"}) {
        try {
            runner.Install(dir, "ORV");
            ADD_FAILURE() << dir;
        } catch (const EOrvError& failure) {
            EXPECT_EQ(std::string(failure.what()),
                      dir == "  " ? "Не указан каталог установки программы"
                                  : "Программа не может быть установлена в корневой каталог "
                                    "диска или сетевого ресурса")
                << dir;
        }
    }
    // None of the refused calls reached the front end, so no operation was started.
    EXPECT_TRUE(FrontEnd.Events.empty());
    FrontEnd.Answers = {id::No};
    runner.Install("C:\\Apps\\ORV\\ORVAUTO", "ORV");
    EXPECT_EQ(ReadFile(Root.DriveC() / "Apps/ORV/ORVAUTO/orvauto.exe"), "program 1");
    // The remembered base is the chosen path minus the product's default dir:
    // "C:\Apps\ORV\ORVAUTO" minus "\ORV\ORVAUTO" gives "C:\Apps".
    EXPECT_EQ(GetProfileString("orv.ini", "Common", "ORVDriveEx", ""), "C:\\Apps");
}

// A first install that is stopped (here at the request for a missing file)
// leaves neither its folder nor that folder as the next install's default.
TEST_F(RunnerTest, AFolderWhereAFirstInstallFailedIsGoneAndNoDefault) {
    // With a listed file gone, the install asks for it. The recorder's RequestFile answer of 2
    // stops the install.
    fs::remove(Distr() / "readme.txt");
    TOperationRunner& runner = Start({});
    runner.Install("C:\\Bad\\ORV\\ORVAUTO", "ORV");
    ASSERT_FALSE(runner.Rows().empty());
    EXPECT_EQ(runner.Rows().back().Text, "Установка прервана пользователем");
    EXPECT_EQ(GetProfileString("orv.ini", "Common", "ORVDriveEx", "<none>"), "<none>");
    EXPECT_EQ(GetProfileString("orv.ini", "Common", "ORVDrive", "<none>"), "<none>");
    EXPECT_FALSE(fs::exists(Root.DriveC() / "Bad"));
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

namespace fs = std::filesystem;

TEST_F(RunnerTest, TheSavedLogHasItsFramedHeaderOnlyInAnEmptyFile) {
    TOperationRunner& runner = Start({});
    runner.AddMessage(kMessageInformation, "Проверка версии 6.01");
    runner.AddMessage(kMessageError, "ошибка");
    // The frame's top and bottom lines: 80 stars between "{* " and " *}", ending in CRLF.
    const std::string star = "{* " + std::string(80, '*') + " *}\r\n";
    const auto centred = [](const std::string& text) {
        // Centring counts CP1251 bytes, one per Cyrillic letter, because that is what the file
        // holds.
        const std::string bytes = Utf8ToCp1251(text);
        // Odd slack puts the extra space after the text: 41 bytes leaves 39, so 19 spaces go
        // before and 20 after.
        const std::size_t before = (80 - bytes.size()) / 2;
        return "{* " + std::string(before, ' ') + bytes +
               std::string(80 - before - bytes.size(), ' ') + " *}\r\n";
    };
    const std::string header = star + centred("Установка программы Калькулятор (версия 6.01)") +
                               centred("Программы ОРВ: установка и обслуживание") +
                               centred("Журнал сообщений программы установки") + star + "\r\n";
    const std::string rows = Utf8ToCp1251("Проверка версии 6.01\r\nошибка\r\n");

    FrontEnd.LogFile = "C:\\logs\\run.log";
    fs::create_directories(Root.DriveC() / "logs");
    // The log file does not exist yet, so the header is written, then the rows, and one
    // information box confirms the save.
    runner.SaveLogToFile();
    EXPECT_EQ(ReadFile(Root.DriveC() / "logs/run.log"), header + rows);
    EXPECT_EQ(FrontEnd.BoxTexts(),
              (std::vector<std::string>{"Журнал сохранен в файле \"C:\\logs\\run.log\"."}));

    // An existing file: append (no second header), cancel, replace.
    FrontEnd.Boxes.clear();
    // In the existing-file box, No appends (the "Добавить" button). An append to a non-empty file
    // adds the rows without a header.
    FrontEnd.Answers = {id::No};
    runner.SaveLogToFile();
    EXPECT_EQ(ReadFile(Root.DriveC() / "logs/run.log"), header + rows + rows);
    ASSERT_EQ(FrontEnd.Boxes.size(), 2U);
    EXPECT_EQ(FrontEnd.Boxes[0].Text, "Файл \"C:\\logs\\run.log\" существует.");
    ASSERT_EQ(FrontEnd.Boxes[0].Buttons.size(), 3U);
    EXPECT_EQ(FrontEnd.Boxes[0].Buttons[1].Text, "Добавить");
    FrontEnd.Boxes.clear();
    // Cancel shows the box and leaves the file as it was.
    FrontEnd.Answers = {id::Cancel};
    runner.SaveLogToFile();
    EXPECT_EQ(FrontEnd.Boxes.size(), 1U);
    EXPECT_EQ(ReadFile(Root.DriveC() / "logs/run.log"), header + rows + rows);
    // Yes replaces the file, so it again holds one header and one set of rows.
    FrontEnd.Answers = {id::Yes};
    runner.SaveLogToFile();
    EXPECT_EQ(ReadFile(Root.DriveC() / "logs/run.log"), header + rows);
    // Appending to an empty file writes the header.
    std::ofstream(Root.DriveC() / "logs/run.log", std::ios::trunc).close();
    FrontEnd.Answers = {id::No};
    runner.SaveLogToFile();
    EXPECT_EQ(ReadFile(Root.DriveC() / "logs/run.log"), header + rows);
}

TEST_F(RunnerTest, UpdateFilesGoInNameOrderAndTheFirstFailureEndsTheSeries) {
    InstallQuietly();
    fs::create_directories(Root.DriveC() / "upd");
    for (const char* name : {"oa602.rnw", "OA601.rnw", "oa603.rnw"})
        std::ofstream(Root.DriveC() / "upd" / name) << "not an update file";
    TOperationRunner& runner = Start({}, "C:\\ORV\\ORVAUTO\\");
    // The chooser returns the names out of order, and the runner orders them: OA601 goes first.
    FrontEnd.UpdateFiles = {"C:\\upd\\oa602.rnw", "C:\\upd\\oa603.rnw", "C:\\upd\\OA601.rnw"};
    runner.Upgrade();

    // Only the first in name order ran: the message list was emptied once,
    // and one result box tells of the failure.
    EXPECT_EQ(std::ranges::count(FrontEnd.Events, std::string("cleared")), 1);
    EXPECT_EQ(std::ranges::count(FrontEnd.Events, std::string("running")), 1);
    bool named = false;
    for (const TMessageRow& row : runner.Rows()) {
        // oa602 never appears in any row, so the series stopped before the second file.
        EXPECT_EQ(row.Text.find("oa602"), std::string::npos) << row.Text;
        named = named || row.Text.find("OA601") != std::string::npos;
    }
    EXPECT_TRUE(named);
    ASSERT_EQ(FrontEnd.Boxes.size(), 1U);
    EXPECT_EQ(FrontEnd.Boxes[0].Text, "Обновление программы завершено. Были ошибки.");
    // The folder of the first file is remembered for the product.
    EXPECT_EQ(ExcludeTrailingBackslash(GetRenewPath("ORVAUTO")), "C:\\upd");
}

TEST_F(RunnerTest, ADistributionIntoAFolderWithFilesAsksBeforeDeletingThem) {
    InstallQuietly();
    fs::create_directories(Root.DriveC() / "out");
    std::ofstream(Root.DriveC() / "out/old.txt") << "old";
    TOperationRunner& runner = Start({}, "C:\\ORV\\ORVAUTO\\");
    FrontEnd.Directory = "C:\\out";
    // No check first; then keep the files: nothing is built.
    FrontEnd.Answers = {id::No, id::Cancel};
    EXPECT_FALSE(runner.BuildDistribution(false));
    ASSERT_EQ(FrontEnd.Boxes.size(), 2U);
    EXPECT_EQ(FrontEnd.Boxes[0].Text, "Проверить версию перед изготовлением дистрибутива ?");
    EXPECT_EQ(FrontEnd.Boxes[1].Text, "В каталоге C:\\out обнаружены файлы. Удалить ?");
    ASSERT_EQ(FrontEnd.Boxes[1].Buttons.size(), 2U);
    EXPECT_EQ(FrontEnd.Boxes[1].Buttons[1].Id, id::Cancel);
    EXPECT_TRUE(fs::exists(Root.DriveC() / "out/old.txt"));

    // A check first, then the files go and the distribution is built.
    FrontEnd.Boxes.clear();
    // Yes to both: check first, then delete the old files.
    FrontEnd.Answers = {id::Yes, id::Yes};
    EXPECT_TRUE(runner.BuildDistribution(false));
    EXPECT_FALSE(fs::exists(Root.DriveC() / "out/old.txt"));
    EXPECT_EQ(ReadFile(Root.DriveC() / "out/orvauto.exe"), "program 1");
    // Two operations ran, the check and the build.
    EXPECT_EQ(std::ranges::count(FrontEnd.Events, std::string("running")), 2);
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

TEST_F(RunnerTest, AnInstallHandedToTheServiceSendsItsCommandLineAndFollowsItsProgress) {
    // The child is scripted to read one request, then report two progress steps and success. The
    // step "5,1" has the same form as the operation report a progress window receives.
    TTestChild service({"request", "progress:5,1", "progress:2,57", "result:Success"}, -1, -1,
                       ORV_RENEW_TEST_SERVICE);
    // Waits until the child is ready, so the request is not sent before it listens.
    ASSERT_EQ(service.ReadLine(), "ready");
    FrontEnd.CheckBoxes.UseRenewService = true;
    FrontEnd.CheckBoxes.BackupFiles = true;
    TOperationRunner& runner = Start({});

    EXPECT_TRUE(runner.RunOperation(opInstall, "C:\\ORV\\ORVAUTO", "Мои программы", true, false));

    const std::string request = service.ReadLine();
    // Backslashes are doubled inside the quoted values. The group name and start directory come
    // from the call and the options.
    EXPECT_TRUE(request.starts_with("request C:\\setup\\orvsetup.exe| /CD "
                                    "/TARGETDIR=\"C:\\\\ORV\\\\ORVAUTO\" "
                                    "/TARGETGROUP=\"Мои программы\" /STARTUP=\"C:\\\\distr\""))
        << request;
    // BACKUPFILES comes from the checked box. The service is always told to run unattended and
    // hidden.
    EXPECT_TRUE(request.ends_with(" /BACKUPFILES /AUTO /HIDE")) << request;
    // The service did the work: nothing was installed here.
    EXPECT_FALSE(std::filesystem::exists(Installed() / "orvauto.exe"));
    ASSERT_GE(FrontEnd.ProgressViews.size(), 3U);
    EXPECT_EQ(FrontEnd.ProgressViews[0].Action, "Установка программы");
    // The second view shows the 57 from the child's "progress:2,57".
    EXPECT_EQ(FrontEnd.ProgressViews[1].Position, 57);
    // After the result the view ends at 100 with its action cleared.
    EXPECT_EQ(FrontEnd.ProgressViews.back().Position, 100);
    EXPECT_EQ(FrontEnd.ProgressViews.back().Action, "");
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

TEST_F(RunnerTest, AnInstallationFoundAtStartIsShownAndInstalledInto) {
    InstallQuietly();
    std::filesystem::remove(Installed() / "readme.txt");
    TOperationRunner& runner = Start({});
    // Yes installs into the found directory, keeping the user's settings. No declines running the
    // program.
    FrontEnd.Answers = {id::Yes, id::No};
    runner.OfferInstalledCopy();

    // The found installation is shown first, before any box.
    EXPECT_EQ(FrontEnd.Events.front(), "installation C:\\ORV\\ORVAUTO");
    // The missing readme is restored, which proves the install went into that directory.
    EXPECT_EQ(ReadFile(Installed() / "readme.txt"), "read me");
    EXPECT_TRUE(runner.Engine()->KeepUserSettings);
    ASSERT_EQ(FrontEnd.Boxes.size(), 2U);
    EXPECT_TRUE(FrontEnd.Boxes[1].Text.ends_with("Запустить программу ?"));
}

} // namespace
} // namespace orv::test
