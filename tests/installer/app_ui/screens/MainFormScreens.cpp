// Screenshots of orvsetup's main window for a person to look at: installation
// mode with a button's balloon, and service mode while a check runs through
// the operation runner, in Russian and in English
// (a languages file written here), grabbed from the X server the program runs
// on (scripts/orvsetup-screenshots runs it under Xvfb at each scale).
#include "foundation/core/Crc_32.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/processes/WinTools.h"
#include "foundation/run/ProgramRun.h"
#include "installer/app/runner/OperationRunner.h"
#include "installer/app/ui/mainform/MainForm.h"
#include "installer/app/ui/mainform/MessageList.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/files/FileOperations.h"
#include "platform/text/CodePage1251.h"

#include <LngCompiler.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <cstdio>

namespace {

using namespace orv;

// The window's texts and the mode titles in English.
constexpr const char* kEnglish = R"([TMainForm]
1=Installation folder:
2=Drive to install the program on
3=Program group:
4=Progress
5=Action:
6=File:
7=Done:
8=Abort
9=Keep backup copies of replaced files
10=Run through the OrvRenewService update service
11=Allow users to write to the program folder
12=Message
13=Check
14=Check the installed files of the program
15=Update
16=Update the program from update files
17=Workstation
18=Set up a workstation for the network version
19=Remove
20=Remove the program from this computer
21=Distribution
22=Build a distribution of the installed version
23=Select the folder for the distribution
24=Restore
25=Restore an earlier version of the program
26=Order
27=Order program updates
28=Install
29=Install the program into the folder shown
30=Help
31=Exit
32=Close the setup program
33=Save to file...
34=Open in Notepad...
35=Language
36=Language
37=Select a local folder
38=Select a network folder
[Runtime messages]
65=Checking version %s
146=Installing the program
176=Servicing the program
)";

// Twenty rounds of event processing, each followed by a 25 ms sleep, give about half a second for
// timers, balloons and a running check to move on.
void Settle() {
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(25);
    }
}

// Grabs the screen's root window (id 0) over the frame geometry, so the shot includes the window
// manager's frame. It prints the file, the size and "(not saved)" on failure, and returns whether
// the save worked.
bool Shoot(QWidget& window, const QString& file) {
    window.show();
    window.raise();
    window.activateWindow();
    Settle();
    const QPixmap shot = window.screen()->grabWindow(
        0, window.frameGeometry().x(), window.frameGeometry().y(), window.frameGeometry().width(),
        window.frameGeometry().height());
    const bool saved = shot.save(file);
    std::printf("%s %dx%d%s\n", qPrintable(file), shot.width(), shot.height(),
                saved ? "" : " (not saved)");
    return saved;
}

// The balloon of a button's hint over the window.
bool ShootHint(QWidget& form, const char* button, const QString& file) {
    // A wrong object name gives a null control, which the next line dereferences.
    auto* control = form.findChild<QWidget*>(QString::fromLatin1(button));
    // The hover point sits a third of the way into the button, inside it for any non-empty size.
    const QPoint at(control->width() / 3, control->height() / 3);
    // A synthetic ToolTip help event at that point, in both local and global coordinates, makes
    // the button show its hint without a real mouse.
    QHelpEvent hover(QEvent::ToolTip, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &hover);
    Settle();
    // The area grows to take in every visible top-level widget named "BallonHint", so a balloon
    // reaching past the form is not cut off.
    QRect area = form.frameGeometry();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("BallonHint") && window->isVisible())
            area |= window->frameGeometry();
    const QPixmap shot =
        form.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const bool saved = shot.save(file);
    std::printf("%s %dx%d%s\n", qPrintable(file), shot.width(), shot.height(),
                saved ? "" : " (not saved)");
    return saved;
}

// Creates the parent folder first, because WriteFileAtomically is given only the file's path.
void WriteFile(const std::string& windowsPath, const std::string& bytes) {
    ForceDirectories(ExtractFileDir(windowsPath));
    WriteFileAtomically(windowsPath, bytes);
}

// A line of the program list for a file of that content.
std::string ListLine(const std::string& name, const std::string& content,
                     const std::string& flags = {}) {
    // For example, a file "a" holding "xyz" gives "a Len=3 CRC=" followed by Crc32Text of its CRC,
    // then the flags and CRLF. The length and CRC come from the content given, not from a file on
    // disk.
    return name + " Len=" + std::to_string(content.size()) + " CRC=" + Crc32Text(Crc32(content)) +
           flags + "\r\n";
}

// The window shot while its check runs, once the progress is half way; the
// run's questions and results answered without boxes.
class TShotForm : public TMainForm {
public:
    explicit TShotForm(QString file) : File(std::move(file)) {}
    void ProgressChanged(const TProgressView& view) override {
        TMainForm::ProgressChanged(view);
        // The shot is taken once, at the first report at least half way. For example, with Maximum
        // 41, Position 21 gives 42 >= 41. Doubling the position avoids integer division, and
        // Maximum > 0 skips reports before a total is known.
        if (!Shot && view.Maximum > 0 && view.Position * 2 >= view.Maximum) {
            Shot = true;
            Saved = Shoot(*this, File);
        }
    }
    int Present(const TMessageBoxRequest& request) override {
        // A question with more than one button is answered No; a message with one button is
        // acknowledged with Ok.
        return request.Buttons.size() > 1 ? id::No : id::Ok;
    }
    bool Saved = false;

private:
    QString File;
    bool Shot = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvsetup_main_screens OUTPUT-FOLDER\n");
        return 2;
    }
    // Here the program run is created before QApplication, with the program in C:\distr.
    TProgramRun run(ESettingsChoice::Setup, "C:\\distr\\orvsetup.exe");
    QApplication application(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    // Setup.ini is stored in code page 1251, and these same converted bytes are what the list's
    // CRC for Setup.ini is computed from.
    const std::string setup = Utf8ToCp1251(
        "[Products]\r\nProduct1=ORVAUTO\r\n[ORVAUTO]\r\nProductName1=ОРВ Авто - расчет "
        "таможенных платежей\r\nVersion=6.01\r\nFilesLst=orvauto.lst\r\nMainFile=orvauto.exe\r\n"
        "DefaultDir=\\ORV\\Calculator\r\nTargetGroup=ОРВ\r\nTmpl=oa\r\n[$00000409]\r\n"
        "ProductName1=ORV Auto - customs payments\r\n");
    // The installed program: files enough for the check to take a while,
    // one of them damaged.
    std::string list;
    // Forty report files, form0.rpt to form39.rpt, each 2000 + i bytes of one letter. For example,
    // i = 27 gives 2027 bytes of 'b'.
    for (int i = 0; i < 40; ++i) {
        const std::string name = "form" + std::to_string(i) + ".rpt";
        const std::string content(2000 + i, static_cast<char>('a' + i % 26));
        WriteFile("C:\\ORV\\Calculator\\" + name, content);
        list += ListLine(name, content);
    }
    // The file on disk holds "program", while the list records the CRC and length of "the program
    // as built", so this is the one file the check finds damaged.
    WriteFile("C:\\ORV\\Calculator\\orvauto.exe", "program");
    list += ListLine("orvauto.exe", "the program as built");
    // Setup.ini is listed with the extra flags " St=I".
    list += ListLine("Setup.ini", setup, " St=I");
    // The distribution folder and the installed folder get the same Setup.ini and the same file
    // list.
    for (const char* dir : {"C:\\distr\\", "C:\\ORV\\Calculator\\"}) {
        WriteFile(std::string(dir) + "Setup.ini", setup);
        WriteFile(std::string(dir) + "orvauto.lst", list);
    }
    WriteFile("C:\\ORV\\Calculator\\InstCfg.ini", "[ORVAUTO]\r\nBackupFiles=1\r\n");
    // The Russian entry is empty, so only the English entry adds texts.
    WriteFile("C:\\distr\\orvsetup.lng", BuildLanguageFile({{"Русский", "$00000419", ""},
                                                            {"English", "$00000409", kEnglish}}));

    // Each result is written as Shoot(...) && ok, so a failed shot never short-circuits the shots
    // that follow.
    bool ok = true;
    for (const bool english : {false, true}) {
        LangSetLanguage("C:\\distr\\orvsetup.lng", english ? "$00000409" : "$00000419");
        const QString language = english ? QStringLiteral("en") : QStringLiteral("ru");
        {
            TOrvSetup engine("C:\\distr\\");
            // The engine reads the Setup.ini section for the current language, such as [$00000409]
            // for English.
            engine.LanguageSection = LangCurrentId();
            engine.ReadSetupDescription(false);
            TMainForm form;
            form.Model().SetEngine(&engine);
            form.Model().SetStartDirectory("C:\\distr\\");
            form.ShowMode();
            form.ApplyLanguage();
            ok = Shoot(form, out + "/mainform-install-" + language + ".png") && ok;
            ok = ShootHint(form, "btnInstall", out + "/mainform-hint-" + language + ".png") && ok;
        }
        // A new shooting form for each language. It takes its picture from inside ProgressChanged
        // while the check is running.
        TShotForm form(out + "/mainform-service-" + language + ".png");
        TRunnerOptions options;
        options.StartDir = "C:\\ORV\\Calculator\\";
        // The runner gets the options and the form, creates its engine in the current language,
        // and is then attached to the form before the mode is shown.
        TOperationRunner runner(options, form);
        runner.CreateEngine(LangCurrentId());
        form.AttachRunner(runner);
        form.Model().SetStartDirectory(options.StartDir);
        form.ShowMode();
        form.ApplyLanguage();
        form.show();
        Settle();
        // Clicking Check starts the run, whose progress triggers the shot. The Settle after it
        // gives the run time to reach half way.
        form.findChild<QAbstractButton*>("btnCheck")->click();
        Settle();
        // If no progress report reached half way, no shot was taken and the run counts as failed.
        if (!form.Saved)
            std::printf("the check ended before its shot\n");
        ok = form.Saved && ok;
    }
    // Exit code 1 if any of the four shots failed to save for either language.
    return ok ? 0 : 1;
}
