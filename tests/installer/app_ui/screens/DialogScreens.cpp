// Screenshots of orvsetup's dialogs for a person to look at, in Russian and
// in English: scripts/orvsetup-dialog-screenshots runs this under Xvfb at
// 100 % and 150 % with a machine of its own (ORV_ROOT).
#include "LngCompiler.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/run/ProgramRun.h"
#include "foundation/ui/StatusFrm.h"
#include "installer/app/ui/dialogs/LanguageListDialog.h"
#include "installer/app/ui/dialogs/RebootWindowsDialog.h"
#include "installer/app/ui/dialogs/RequestFileDialog.h"
#include "installer/app/ui/dialogs/RestoreVersionDialog.h"
#include "installer/app/ui/dialogs/SelectDirectoryDialog.h"
#include "installer/app/ui/mainform/MainForm.h"
#include "platform/files/FileOperations.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPixmap>
#include <QTreeWidget>
#include <cstdio>

namespace {

using namespace orv;

// The dialogs' texts in English, as a translator would give them.
constexpr const char* kEnglish = R"([TLanguageListDialog]
0=Languages
1=Language
2=English name
3=Select
[TRebootWindowsDialog]
1=Setup must restart Windows to finish installing the system files.#13#10Close all applications, including DOS sessions, after saving#13#10the latest versions of your work files, then come back to this#13#10window and press Continue.#13#10#13#10Setup will be finished after the restart.
2=Continue
4=Restart Windows
[TRequestFileDialog]
1=Insert distribution disk No. %s into the drive (enter A: or B:) or enter the folder holding the file %s
2=Enter the folder holding the file %s
[TRestoreVerionDialog]
35=Restore of the program "%s"
36=Version
37=Backup date
38=Restore user files - ALL CHANGES MADE TO DATABASES, DOCUMENTS, PRINT FORMS AND SETTINGS MAY BE LOST
39=Mode "
40=" is on. Restore the version?
[TSelectDirectoryDialog]
1=Show "File list"
2=Hide "File list"
3=The root folder of a drive cannot be chosen.
lblDirectory=Folder
btnOK=OK
btnCancel=Cancel
Desktop=Desktop
Computer=My Computer
Network=Network
[TStatusFrm]
1=Stop
[Dialogs]
2=Cancel
4=Run
5=Close
8=OK
12=&Skip
)";

// Shows the window, then runs the event loop ten times so layout and painting finish before grab()
// renders the widget itself, not the screen, into folder/name.png. A failed save is not reported.
void Save(QWidget& window, const QString& folder, const char* name) {
    window.show();
    window.raise();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    window.grab().save(folder + "/" + name + ".png");
}

void Prepare() {
    for (const char* dir : {"C:\\ORV\\$BACKUP$", "C:\\ORV\\Prog", "C:\\ORV\\Data", "C:\\Distr"})
        ForceDirectories(dir);
    // Each backup name starts with "oa", the template the restore dialog below is given.
    for (const char* name : {"oa601602.bak", "oa602603.bak", "oa601603.bak", "oa598601.bak"})
        WriteFileAtomically(std::string("C:\\ORV\\$BACKUP$\\") + name, "PK");
    for (const char* name : {"orvauto.exe", "orvsetup.exe", "orvauto.chm", "Setup.ini"})
        WriteFileAtomically(std::string("C:\\ORV\\") + name, "x");
    // Only the English language carries texts; the Russian, German and Ukrainian entries hold
    // nothing but an empty section [A].
    WriteFileAtomically("C:\\ORV\\orvsetup.lng",
                        BuildLanguageFile({{"Русский", "$00000419", "[A]\n"},
                                           {"English", "$00000409", kEnglish},
                                           {"Deutsch", "$00000407", "[A]\n"},
                                           {"Українська", "$00000422", "[A]\n"}}));
}

// The window titles the callers give, in the language shown.
void Shoot(const QString& folder, bool english) {
    // mkpath also creates missing parent folders, and an existing folder is not an error.
    QDir().mkpath(folder);
    // Opened by the main window, whose colours they take over.
    TMainForm owner;

    TLanguageListDialog languages(&owner);
    Save(languages, folder, "language-list");
    TRebootWindowsDialog reboot(&owner);
    Save(reboot, folder, "reboot-windows");
    // The memory object outlives the dialog, because both are destroyed only when Shoot returns.
    TRequestFileMemory memory;
    // The request for disk "2" and file A:\orvauto.z02 fills the two %s of text 1 in the English
    // section.
    TRequestFileDialog request(
        &owner, QString::fromUtf8(english ? "Installing ORV Auto" : "Установка программы ОРВ Авто"),
        TRequestFile("A:\\orvauto.z02", "2", memory));
    Save(request, folder, "request-file");
    // Restores "ОРВ Авто" from C:\ORV, with template "oa" and version "6.03".
    TRestoreVersionDialog restore(&owner, TRestoreVersion("C:\\ORV", "ОРВ Авто", "oa", "6.03"));
    // The object name must match the dialog's, or findChild returns null and the call crashes.
    // Ticking the box puts the user-files warning (text 38) into the shot as checked.
    restore.findChild<QCheckBox*>("cbRestoreUserFiles")->setChecked(true);
    Save(restore, folder, "restore-version");
    TSelectDirectoryOptions options;
    options.Caption = english ? "Choose the installation folder" : "Выбор каталога установки";
    TSelectDirectoryDialog select(&owner, "C:\\ORV\\Prog", options);
    Save(select, folder, "select-directory");
    // A second set of options starts from the defaults, so it has no caption. It lists *.rnw files
    // with the Desktop as the tree's root.
    TSelectDirectoryOptions closed;
    closed.Mask = "*.rnw";
    closed.Root = TShellRoot::Desktop;
    TSelectDirectoryDialog desktop(&owner, "C:\\ORV", closed);
    Save(desktop, folder, "select-directory-desktop");
    // The empty callback gives the status frame's Stop button nothing to do.
    TStatusFrm status(&owner);
    status.ShowStatus(QString::fromUtf8(english ? "Sending the letter to smtp.example.ru..."
                                                : "Отправка письма на сервер smtp.example.ru..."),
                      [] {});
    Save(status, folder, "status");
}

} // namespace

int main(int argc, char** argv) {
    // Any argument count other than one output folder ends with exit code 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvsetup_dialog_screens OUTPUT-DIR\n");
        return 2;
    }
    QApplication application(argc, argv);
    // QApplication and the program run are set up before Prepare writes the files and before any
    // language is chosen.
    TProgramRun run(ESettingsChoice::Setup, "C:\\ORV\\orvsetup.exe");
    Prepare();
    const QString out = QString::fromLocal8Bit(argv[1]);
    // The Russian shots go to out/ru first, then the English shots to out/en. The second call
    // passes an empty path and only the English id.
    LangSetLanguage("C:\\ORV\\orvsetup.lng", "$00000419");
    Shoot(out + "/ru", false);
    LangSetLanguage({}, "$00000409");
    Shoot(out + "/en", true);
    return 0;
}
