#include "foundation/settings/OrvIni.h"
#include "platform/machine/PathMapping.h"
#include "tests/installer/app_ui/mainform/MainFormRunFixture.h"

#include <OrvRenew.h>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <sstream>

namespace orv::test {
namespace {

using MainFormRun = TMainFormRunTest;

TEST_F(MainFormRun, InstallThroughTheButtonFillsTheListAndMovesTheBar) {
    // A file the distribution lacks: the request refuses a folder without it,
    // then the file is skipped, which the list shows as a warning.
    Lines += ListLine("extra.dat", "extra");
    WriteDescription("distr", "6.01");
    TMainForm& form = StartWithRunner();
    bool requested = false;
    WhenDialogShows("TRequestFileDialog", [&](QDialog& dialog) {
        requested = true;
        auto* directory = dialog.findChild<QLineEdit*>("edtDirectory");
        directory->setText("C:\\distr");
        dialog.findChild<QPushButton*>("btnOK")->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.findChild<QPushButton*>("btnSkip")->click();
    });
    std::vector<int> positions;
    QObject::connect(Find<QProgressBar>("pbProgress"), &QProgressBar::valueChanged,
                     [&](int value) { positions.push_back(value); });
    bool runningSeen = false;
    QObject::connect(Find<QProgressBar>("pbProgress"), &QProgressBar::valueChanged, [&] {
        runningSeen = runningSeen || (Enabled("btnAbort") && !Enabled("btnInstall"));
    });
    ClickInstall();

    EXPECT_EQ(ReadFile(Installed() / "orvauto.exe"), "program 1");
    EXPECT_TRUE(requested);
    EXPECT_NE(
        std::find(Boxes.begin(), Boxes.end(), "Файл\u00a0C:\\distr\\extra.dat\u00a0не\u00a0найден"),
        Boxes.end())
        << Dump();
    EXPECT_TRUE(HasRow("Установка файла C:\\ORV\\ORVAUTO\\extra.dat пропущена"));
    EXPECT_EQ(Form->Messages()->Kind(0), 2);
    EXPECT_EQ(ErrorRows(), 0);
    EXPECT_TRUE(runningSeen);
    ASSERT_FALSE(positions.empty());
    EXPECT_GT(*std::max_element(positions.begin(), positions.end()), 0);
    // The run-program question stands for the result box; a successful
    // install closes the window.
    ASSERT_FALSE(Boxes.empty());
    EXPECT_NE(Boxes.back().find("Запустить программу"), std::string::npos);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(Enabled("btnAbort"));
    EXPECT_EQ(ReadCommonIni("Common", "ORVDriveEx", ""), "C:");
}

// "Yes" to the abort question stops the install at the progress report that
// follows it: inside the copy loop the loop's own message 79 ends it before
// the next file, at a step that reports through the engine's progress
// (registering the help file) message 168 names the operation. Either is an
// error row, the result says so and the window stays for the next try.
TEST_F(MainFormRun, AbortWithYesStopsTheInstallAtOnce) {
    // A help file to register after the copy.
    Loose("orvauto.hlp", "help", "h");
    WriteDescription("distr", "6.01");
    const struct {
        const char* Action; // the step whose first progress report brings the click
        const char* Row;
        // A first install stopped during its copies takes them away again.
        bool CopiesStay;
    } cases[] = {
        // After the first file: the click is handled at the report of the second.
        {"Копирование файлов", "Установка прервана пользователем", false},
        {"Регистрация файлов справки", "Установка программы прервана пользователем", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Action);
        std::filesystem::remove_all(Installed());
        Boxes.clear();
        TMainForm& form = StartWithRunner();
        bool clicked = false;
        QObject::connect(Find<QProgressBar>("pbProgress"), &QProgressBar::valueChanged, [&] {
            if (clicked || !Text("lblActionName").ends_with(c.Action))
                return;
            clicked = true;
            // A click of the user: it waits in the queue for the events the
            // runner lets through.
            QMetaObject::invokeMethod(Find<QPushButton>("btnAbort"), &QPushButton::click,
                                      Qt::QueuedConnection);
        });
        ClickInstall();

        ASSERT_TRUE(clicked);
        EXPECT_NE(std::find(Boxes.begin(), Boxes.end(), "Прервать установку программы?"),
                  Boxes.end());
        EXPECT_TRUE(HasRow(c.Row)) << Dump();
        EXPECT_EQ(ErrorRows(), 1) << Dump();
        EXPECT_EQ(std::filesystem::exists(Installed() / "orvauto.exe"), c.CopiesStay);
        EXPECT_EQ(std::filesystem::exists(Installed() / "orvauto.ini"), c.CopiesStay);
        ASSERT_FALSE(Boxes.empty());
        EXPECT_EQ(Boxes.back(), "Установка программы завершена. Были ошибки.");
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(Enabled("btnInstall"));
        EXPECT_FALSE(Enabled("btnAbort"));
    }
}

TEST_F(MainFormRun, AbortAnsweredNoGoesOn) {
    StartWithRunner();
    Answering = [](const std::string& text) {
        return text.find("Прервать") != std::string::npos ? id::No : id::Yes;
    };
    bool clicked = false;
    QObject::connect(Find<QProgressBar>("pbProgress"), &QProgressBar::valueChanged, [&] {
        if (!clicked && Enabled("btnAbort")) {
            clicked = true;
            Click("btnAbort");
        }
    });
    Answering = [inner = Answering](const std::string& text) {
        return text.find("Запустить программу") != std::string::npos ? id::No : inner(text);
    };
    ClickInstall();
    ASSERT_TRUE(clicked);
    EXPECT_EQ(ReadFile(Installed() / "orvauto.exe"), "program 1");
    EXPECT_EQ(ErrorRows(), 0);
}

TEST_F(MainFormRun, ServiceModeAfterTheInstallChecksTheInstallation) {
    InstallThroughTheWindow();
    ASSERT_TRUE(std::filesystem::exists(Installed() / "InstCfg.ini"));
    TMainForm& form = StartWithRunner("C:\\ORV\\ORVAUTO\\");
    EXPECT_TRUE(Shown("pnlServiceButtons"));
    EXPECT_FALSE(Shown("pnlInstallButtons"));
    EXPECT_EQ(form.windowTitle().toStdString(), "Обслуживание программы Калькулятор");
    Boxes.clear();
    Click("btnCheck");
    EXPECT_EQ(ErrorRows(), 0);
    ASSERT_FALSE(Boxes.empty());
    EXPECT_EQ(Boxes.back(), "Проверка программы завершена. Ошибок не обнаружено.");
    EXPECT_TRUE(form.isVisible());

    // A damaged file is an error row and the result says so.
    Root.Write("drive_c/ORV/ORVAUTO/readme.txt", "changed");
    Boxes.clear();
    Click("btnCheck");
    EXPECT_GE(ErrorRows(), 1);
    ASSERT_FALSE(Boxes.empty());
    EXPECT_NE(Boxes.back().find("Были ошибки."), std::string::npos);
}

TEST_F(MainFormRun, ABuildIntoAFolderWithFilesAsksQuestion183First) {
    InstallThroughTheWindow();
    StartWithRunner("C:\\ORV\\ORVAUTO\\");
    Root.Write("drive_c/out/old.txt", "old");
    std::string asked;
    Form->Dialogs.SelectFolder = [&](QWidget*, std::string& directory,
                                     const TSelectDirectoryOptions&) {
        asked = directory;
        directory = "C:\\out";
        return true;
    };
    Answering = [](const std::string& text) {
        return text.find("Проверить версию") != std::string::npos ? id::No : id::Yes;
    };
    Click("btnBuildDistr");
    EXPECT_FALSE(asked.empty());
    EXPECT_NE(
        std::find(Boxes.begin(), Boxes.end(), "В каталоге C:\\out обнаружены файлы. Удалить ?"),
        Boxes.end());
    EXPECT_FALSE(std::filesystem::exists(Root.DriveC() / "out/old.txt"));
    EXPECT_TRUE(std::filesystem::exists(Root.DriveC() / "out/orvauto.lst"));
    EXPECT_EQ(ErrorRows(), 0);
}

TEST_F(MainFormRun, UninstallRemovesTheProgramAndClosesTheWindow) {
    InstallThroughTheWindow();
    TMainForm& form = StartWithRunner("C:\\ORV\\ORVAUTO\\");
    Click("btnUninstall");
    EXPECT_FALSE(std::filesystem::exists(Installed() / "orvauto.exe"));
    EXPECT_EQ(ErrorRows(), 0);
    EXPECT_FALSE(form.isVisible());
}

// The engine runs in the window's thread, which handles its events at every
// report: a timer started before the click fires during the run; a second
// operation and a close of the window are refused until the run has ended.
TEST_F(MainFormRun, TheWindowStaysLiveAndRunsOneOperationAtATime) {
    TMainForm& form = StartWithRunner();
    bool timerDuringRun = false;
    QTimer::singleShot(0, &form, [&] { timerDuringRun = Runner->Running(); });
    bool checked = false;
    QObject::connect(Find<QProgressBar>("pbProgress"), &QProgressBar::valueChanged, [&] {
        if (checked || !Runner->Running())
            return;
        checked = true;
        EXPECT_FALSE(Enabled("btnInstall"));
        EXPECT_FALSE(Enabled("btnExit"));
        EXPECT_TRUE(Enabled("btnAbort"));
        EXPECT_FALSE(Runner->RunOperation(opCheck, "", "", true, false));
        form.close();
        EXPECT_TRUE(form.isVisible());
    });
    ClickInstall();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(timerDuringRun);
    EXPECT_EQ(ErrorRows(), 0) << Dump();
    // The successful install closed the window at its end.
    EXPECT_FALSE(form.isVisible());
}

// An operation that replaced a file in use ends with the reboot dialog
// instead of the result box: "Отмена" keeps the window, "Продолжить" asks
// the machine to restart (refused here: no restart command is set) and
// closes the window.
TEST_F(MainFormRun, TheRebootDialogEndsAnOperationThatNeedsARestart) {
    InstallThroughTheWindow();
    TMainForm& form = StartWithRunner("C:\\ORV\\ORVAUTO\\");
    QObject::connect(Find<QProgressBar>("pbProgress"), &QProgressBar::valueChanged,
                     [this] { Runner->Engine()->RebootNeeded = true; });
    for (const char* button : {"btnCancel", "btnContinue"}) {
        SCOPED_TRACE(button);
        Boxes.clear();
        bool asked = false;
        WhenDialogShows("TRebootWindowsDialog", [&](QDialog& dialog) {
            asked = true;
            dialog.findChild<QPushButton*>(button)->click();
        });
        Click("btnCheck");
        EXPECT_TRUE(asked);
        EXPECT_EQ(ErrorRows(), 0) << Dump();
        if (std::string_view(button) == "btnCancel") {
            EXPECT_TRUE(Boxes.empty()) << Dump();
            EXPECT_TRUE(form.isVisible());
        } else {
            ASSERT_EQ(Boxes.size(), 1u) << Dump();
            EXPECT_NE(Boxes[0].find("RebootCommand"), std::string::npos);
            EXPECT_FALSE(form.isVisible());
        }
    }
}

// Version 6.02 in C:\distr2 (readme.txt changed) and the update file from
// 6.01 to it, "C:\upd\a_oa0602.rnw", beside a damaged "C:\upd\b_bad.rnw".
class MainFormUpdate : public TMainFormRunTest {
protected:
    void MakeUpdateFiles() {
        Lines.clear();
        Loose("orvauto.exe", "program 1", "o", "distr2");
        Loose("orvauto.ini", "settings 1", "", "distr2");
        Loose("readme.txt", "read me, version 2", "o", "distr2");
        WriteDescription("distr2", "6.02");
        std::filesystem::create_directories(Root.DriveC() / "upd");
        std::ostringstream out, err;
        ASSERT_EQ(RunOrvRenew({"C:\\distr", "C:\\distr2", "C:\\upd\\a_oa0602.rnw"}, out, err), 0)
            << out.str() << err.str();
        Root.Write("drive_c/upd/b_bad.rnw", "PK\x03\x04 not an update file");
    }
    static QString Host(const std::string& windowsPath) {
        return QString::fromStdString(HostPath(windowsPath).string());
    }
};

TEST_F(MainFormUpdate, TwoUpdateFilesApplyTheGoodOneAndReportTheBadOne) {
    InstallThroughTheWindow();
    MakeUpdateFiles();
    StartWithRunner("C:\\ORV\\ORVAUTO\\");
    Find<QCheckBox>("cbBackupFiles")->setChecked(true);
    Form->Dialogs.RunFileDialog = [](QFileDialog&) -> std::optional<QStringList> {
        return QStringList{Host("C:\\upd\\b_bad.rnw"), Host("C:\\upd\\a_oa0602.rnw")};
    };
    Boxes.clear();
    Click("btnUpgrade");

    EXPECT_EQ(ReadFile(Installed() / "readme.txt"), "read me, version 2") << Dump();
    EXPECT_GE(ErrorRows(), 1);
    // The result box once, for the failure.
    int results = 0;
    for (const std::string& box : Boxes)
        results += box.find("завершен") != std::string::npos ? 1 : 0;
    EXPECT_EQ(results, 1);
    EXPECT_NE(Boxes.back().find("Были ошибки."), std::string::npos);
    EXPECT_TRUE(Enabled("btnUpgrade"));
    EXPECT_EQ(Text("lblTitle"), "Обслуживание программы Калькулятор v.6.02");
}

TEST_F(MainFormUpdate, RestoreThroughTheDialogBringsTheEarlierVersionBack) {
    InstallThroughTheWindow();
    MakeUpdateFiles();
    StartWithRunner("C:\\ORV\\ORVAUTO\\");
    Find<QCheckBox>("cbBackupFiles")->setChecked(true);
    Form->Dialogs.RunFileDialog = [](QFileDialog&) -> std::optional<QStringList> {
        return QStringList{Host("C:\\upd\\a_oa0602.rnw")};
    };
    Click("btnUpgrade");
    ASSERT_EQ(ReadFile(Installed() / "readme.txt"), "read me, version 2");
    ASSERT_EQ(ErrorRows(), 0);

    // The restore dialog lists the version the backup leads back to; its
    // first row is taken.
    bool seen = false;
    WhenDialogShows("TRestoreVersionDialog", [&](QDialog& dialog) {
        auto* versions = dialog.findChild<QTreeWidget*>("tlVersions");
        seen = versions != nullptr && versions->topLevelItemCount() == 1;
        if (seen) {
            versions->setCurrentItem(versions->topLevelItem(0));
            dialog.findChild<QPushButton*>("btnExecute")->click();
        } else {
            dialog.reject();
        }
    });
    Click("btnRepair");
    EXPECT_TRUE(seen);
    EXPECT_EQ(ReadFile(Installed() / "readme.txt"), "read me");
    EXPECT_EQ(ErrorRows(), 0);
}

} // namespace
} // namespace orv::test
