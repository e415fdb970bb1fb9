// Screenshots of orvsetup's main window for a person to look at: installation
// mode, and service mode while an operation runs, in Russian and in English
// (a languages file written here), grabbed from the X server the program runs
// on (scripts/orvsetup-screenshots runs it under Xvfb at each scale).
#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/run/ProgramRun.h"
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
#include <QLabel>
#include <QProgressBar>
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
146=Installing the program
176=Servicing the program
)";

void Settle() {
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(25);
    }
}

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
    auto* control = form.findChild<QWidget*>(QString::fromLatin1(button));
    const QPoint at(control->width() / 3, control->height() / 3);
    QHelpEvent hover(QEvent::ToolTip, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &hover);
    Settle();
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

void WriteFile(const std::string& windowsPath, const std::string& bytes) {
    ForceDirectories(ExtractFileDir(windowsPath));
    WriteFileAtomically(windowsPath, bytes);
}

template <typename T> T* Child(QWidget& form, const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
}

// An operation half done: its action, file, bar and a few rows of each kind.
void ShowRunningOperation(TMainForm& form, bool english) {
    Child<QLabel>(form, "lblActionName")
        ->setText(QString::fromUtf8(english ? " Copying files" : " Копирование файлов"));
    Child<QLabel>(form, "lblCurrentFile")
        ->setText(QStringLiteral(" C:\\ORV\\Calculator\\orvauto.exe"));
    Child<QProgressBar>(form, "pbProgress")->setValue(42);
    Child<QAbstractButton>(form, "btnAbort")->setEnabled(true);
    for (const char* name : {"btnCheck", "btnUpgrade", "btnStation", "btnUninstall",
                             "btnBuildDistr", "btnRepair", "btnSubscribe", "btnHelp", "btnExit"})
        Child<QAbstractButton>(form, name)->setEnabled(false);
    form.Messages()->AddRows(
        {{1, QString::fromUtf8(english ? "Checking the program" : "Проверка программы")},
         {2, QString::fromUtf8(english ? "File C:\\ORV\\Calculator\\settings.ini was left in place"
                                       : "Файл C:\\ORV\\Calculator\\settings.ini оставлен без "
                                         "изменений")},
         {0, QString::fromUtf8(english ? "File C:\\ORV\\Calculator\\orvauto.hlp is damaged: "
                                         "its length and checksum differ from the program list"
                                       : "Файл C:\\ORV\\Calculator\\orvauto.hlp поврежден: длина "
                                         "и контрольная сумма не совпадают со списком файлов")},
         {1, QString::fromUtf8(english ? "Copying files" : "Копирование файлов")}});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvsetup_main_screens OUTPUT-FOLDER\n");
        return 2;
    }
    TProgramRun run(ESettingsChoice::Setup, "C:\\distr\\orvsetup.exe");
    QApplication application(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    const std::string setup = Utf8ToCp1251(
        "[Products]\r\nProduct1=ORVAUTO\r\n[ORVAUTO]\r\nProductName1=ОРВ Авто - расчет "
        "таможенных платежей\r\nVersion=6.01\r\nFilesLst=orvauto.lst\r\n"
        "DefaultDir=\\ORV\\Calculator\r\nTargetGroup=ОРВ\r\n[$00000409]\r\n"
        "ProductName1=ORV Auto - customs payments\r\n");
    WriteFile("C:\\distr\\Setup.ini", setup);
    WriteFile("C:\\ORV\\Calculator\\Setup.ini", setup);
    WriteFile("C:\\ORV\\Calculator\\InstCfg.ini", "[ORVAUTO]\r\nBackupFiles=1\r\n");
    WriteFile("C:\\distr\\orvsetup.lng", BuildLanguageFile({{"Русский", "$00000419", ""},
                                                            {"English", "$00000409", kEnglish}}));

    bool ok = true;
    for (const bool english : {false, true}) {
        LangSetLanguage("C:\\distr\\orvsetup.lng", english ? "$00000409" : "$00000419");
        const QString language = english ? QStringLiteral("en") : QStringLiteral("ru");
        for (const bool service : {false, true}) {
            const std::string dir = service ? "C:\\ORV\\Calculator\\" : "C:\\distr\\";
            TOrvSetup engine(dir);
            engine.LanguageSection = LangCurrentId();
            engine.ReadSetupDescription(false);
            TMainForm form;
            form.Model().SetEngine(&engine);
            form.Model().SetStartDirectory(dir);
            form.ShowMode();
            form.ApplyLanguage();
            if (service) {
                form.show();
                ShowRunningOperation(form, english);
            }
            ok = Shoot(form, out + "/mainform-" + (service ? "service" : "install") + "-" +
                                 language + ".png") &&
                 ok;
            if (!service)
                ok = ShootHint(form, "btnInstall", out + "/mainform-hint-" + language + ".png") &&
                     ok;
        }
    }
    return ok ? 0 : 1;
}
