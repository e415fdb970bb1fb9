#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/settings/OrvIni.h"
#include "foundation/ui/BallonHint.h"
#include "installer/app/mainform/MainFormTexts.h"
#include "installer/app/ui/mainform/MessageList.h"
#include "platform/registry/Registry.h"
#include "tests/installer/app_ui/mainform/MainFormFixture.h"

#include <LngCompiler.h>
#include <QCheckBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QTest>
#include <map>

namespace orv::test {
namespace {

using MainForm = TMainFormTest;

TEST_F(MainForm, BorderlessWindowInInstallationModeWithItsTitle) {
    TMainForm& form = Start();
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.width(), 636);
    EXPECT_EQ(form.height(), 520); // the screen is higher than 600 pixels
    EXPECT_EQ(form.windowTitle().toStdString(), "Установка программы Калькулятор");
    EXPECT_EQ(Text("lblTitle"), "Установка программы Калькулятор v.6.01");
    EXPECT_EQ(Text("lblTitle2"), Text("lblTitle"));
    EXPECT_TRUE(Shown("pnlInstallButtons"));
    EXPECT_FALSE(Shown("pnlServiceButtons"));
    EXPECT_FALSE(Shown("btnSubscribe")); // on the service panel
    EXPECT_TRUE(Enabled("cbDrives"));
    EXPECT_TRUE(Enabled("edtInstallDirectory"));
    EXPECT_TRUE(Enabled("edtGroupName"));
    EXPECT_FALSE(Enabled("btnAbort"));
    EXPECT_EQ(Text("edtGroupName"), "ОРВ");
    EXPECT_EQ(Text("btnInstall"), "Установить");
    // The hint text is prefixed by the window title and a QChar(1), the title the balloon test
    // below reads back as the balloon's own title.
    EXPECT_TRUE(
        Find<QAbstractButton>("btnInstall")->toolTip().startsWith(form.windowTitle() + QChar(1)));
}

TEST_F(MainForm, ButtonHintsAreBalloonsTitledWithTheWindowCaptionInTheWindowsColours) {
    TMainForm& form = Start();
    QAbstractButton* install = Find<QAbstractButton>("btnInstall");
    // A synthetic ToolTip event at (5,5) stands for a hover; sendEvent delivers it at once, so any
    // balloon is already up when the top-level widgets are scanned.
    QHelpEvent hover(QEvent::ToolTip, {5, 5}, install->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(install, &hover);
    TBallonWindow* balloon = nullptr;
    // The balloon is found by its object name, and only a visible one counts, so a hidden balloon
    // from an earlier hint is passed over.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "BallonHint" && window->isVisible())
            balloon = static_cast<TBallonWindow*>(window);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->Hint().Title, form.windowTitle().toStdString());
    EXPECT_EQ(balloon->Hint().Icon, TBallonIcon::Information);
    EXPECT_EQ(balloon->Hint().Text, "Установка программы в указанный каталог");
    // 11140790 and 2565927 are Windows colours, blue in the high byte.
    const QImage picture = balloon->grab().toImage();
    // The pixel is read 3 pixels in from the body's left edge at its vertical centre, inside the
    // fill rather than on the border.
    EXPECT_EQ(picture.pixelColor(balloon->Body().left() + 3, balloon->Body().center().y()),
              QColor(182, 254, 169));
    EXPECT_EQ(balloon->palette().color(QPalette::WindowText), QColor(39, 39, 39));
    EXPECT_EQ(balloon->font().family(), "Arial");
}

// ORVDriveEx splits into the drive and a folder prefix placed before DefaultDir: "D:\Apps" gives
// D: and \Apps\ORV\Prog, while "D:\ORV" gives \ORV\Prog, not \ORV\ORV\Prog.
TEST_F(MainForm, InstallationModeProposesTheFolderFromORVDriveExAndDefaultDir) {
    WriteCommonIni("Common", "ORVDriveEx", "D:\\Apps");
    Start();
    EXPECT_EQ(Text("cbDrives"), "D:");
    EXPECT_EQ(Text("edtInstallDirectory"), "\\Apps\\ORV\\Prog");
    WriteCommonIni("Common", "ORVDriveEx", "D:\\ORV");
    Start();
    EXPECT_EQ(Text("cbDrives"), "D:");
    EXPECT_EQ(Text("edtInstallDirectory"), "\\ORV\\Prog");
    // Without it: ORVDrive with the folder below Program Files.
    WriteCommonIni("Common", "ORVDriveEx", "");
    // An empty ORVDriveEx counts as absent; ORVDrive then gives only the drive, and the folder
    // goes below \Program Files.
    WriteCommonIni("Common", "ORVDrive", "D:");
    Start();
    EXPECT_EQ(Text("cbDrives"), "D:");
    EXPECT_EQ(Text("edtInstallDirectory"), "\\Program Files\\ORV\\Prog");
}

TEST_F(MainForm, AUncFolderDisablesTheDriveListAndStandsAlone) {
    // A UNC root has no drive letter, so the drive box is disabled and the full directory is the
    // edit's text alone.
    WriteCommonIni("Common", "ORVDriveEx", "\\\\server\\share");
    TMainForm& form = Start();
    EXPECT_EQ(Text("edtInstallDirectory"), "\\\\server\\share\\ORV\\Prog");
    EXPECT_FALSE(Enabled("cbDrives"));
    EXPECT_EQ(form.Model().FullDirectory(), "\\\\server\\share\\ORV\\Prog");
    // A UNC path typed over a folder on a drive leaves the drive out.
    WriteCommonIni("Common", "ORVDriveEx", "D:\\Apps");
    TMainForm& local = Start();
    QLineEdit* edit = Find<QLineEdit>("edtInstallDirectory");
    edit->selectAll();
    // keyClicks types key by key and emits textEdited the way a user would, which setText does
    // not, so the model follows the typed UNC path and drops D:.
    QTest::keyClicks(edit, "\\\\server\\share\\Work");
    EXPECT_EQ(local.Model().FullDirectory(), "\\\\server\\share\\Work");
}

TEST_F(MainForm, ServiceModeShowsTheInstallationWithTheServiceButtons) {
    // Installed() puts InstCfg.ini and Setup.ini into C:\ORV\Prog, so starting there opens service
    // mode.
    Installed();
    TMainForm& form = Start("C:\\ORV\\Prog\\");
    EXPECT_EQ(form.windowTitle().toStdString(), "Обслуживание программы Калькулятор");
    EXPECT_FALSE(Shown("pnlInstallButtons"));
    EXPECT_TRUE(Shown("pnlServiceButtons"));
    for (const char* name : {"btnCheck", "btnUpgrade", "btnStation", "btnUninstall",
                             "btnBuildDistr", "btnRepair", "btnSubscribe"})
        EXPECT_TRUE(Shown(name)) << name;
    EXPECT_EQ(Text("cbDrives"), "C:");
    EXPECT_EQ(Text("edtInstallDirectory"), "\\ORV\\Prog");
    EXPECT_FALSE(Enabled("cbDrives"));
    EXPECT_FALSE(Enabled("edtInstallDirectory"));
    EXPECT_FALSE(Enabled("edtGroupName"));
    // GroupName from InstCfg.ini wins over TargetGroup "ОРВ" in the distribution's Setup.ini.
    EXPECT_EQ(Text("edtGroupName"), "Расчеты");
    // BackupFiles=1 checks the box; one click writes BackupFiles=0 back to InstCfg.ini at once.
    EXPECT_TRUE(Find<QCheckBox>("cbBackupFiles")->isChecked());
    // A click on a box is stored with the installation.
    Find<QCheckBox>("cbBackupFiles")->click();
    EXPECT_NE(ReadFile(Root.DriveC() / "ORV/Prog/InstCfg.ini").find("BackupFiles=0"),
              std::string::npos);
}

TEST_F(MainForm, TheGroupListHoldsTheStartMenusProgramGroups) {
    // Folders created under the Start menu's programs folder become the list's entries.
    for (const char* group : {"ОРВ", "Другие"})
        ForceDirectories(GetProgramsFolder() + "\\" + group);
    Start();
    QComboBox* groups = Find<QComboBox>("edtGroupName");
    ASSERT_EQ(groups->count(), 2);
    // The list is sorted, so "Другие" comes first although it was created second.
    EXPECT_EQ(groups->itemText(0).toStdString(), "Другие");
    EXPECT_EQ(groups->itemText(1).toStdString(), "ОРВ");
    EXPECT_EQ(groups->maxVisibleItems(), 20);
    // The engine's group stays the text.
    EXPECT_EQ(Text("edtGroupName"), "ОРВ");
}

TEST_F(MainForm, TheDriveListShowsFixedAndNetworkDrivesAndLaterTheirFreeSpace) {
    TMainForm& form = Start();
    QComboBox* drives = form.DriveBox();
    // drives.ini declares C: and D: as fixed and N: as network; item texts carry a trailing
    // backslash, while item data holds the bare drive.
    ASSERT_EQ(drives->count(), 3);
    EXPECT_EQ(drives->itemText(0).toStdString(), "C:\\");
    EXPECT_EQ(drives->itemText(2).toStdString(), "N:\\");
    EXPECT_EQ(drives->itemData(2).toString().toStdString(), "N:");
    // Free space is filled in later; WaitFor handles events for up to 20 s until the first item
    // ends in " МБ)".
    form.StartFreeSpace();
    EXPECT_TRUE(WaitFor([&] { return drives->itemText(0).endsWith(QString::fromUtf8(" МБ)")); }));
    EXPECT_TRUE(drives->itemText(1).startsWith("D: ("));
    // Choosing an entry puts its drive into the box.
    drives->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only on user choice, so the signal
    // is raised by hand.
    emit drives->activated(1);
    EXPECT_EQ(Text("cbDrives"), "D:");
    EXPECT_EQ(form.Model().FullDirectory().substr(0, 3), "D:\\");
}

TEST_F(MainForm, TheMessageListShowsKindsAndSwitchesLayoutsOnDoubleClick) {
    TMainForm& form = Start();
    TMessageList* list = form.Messages();
    // Each row is a kind with a text; kind 0 is the one ErrorRows counts in the run tests, and the
    // last row added becomes the current item.
    list->AddRows({{1, QString::fromUtf8("Установка программы")},
                   {2, QString::fromUtf8("Файл пропущен")},
                   {0, QString(400, QChar('x'))}});
    EXPECT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->Kind(0), 1);
    EXPECT_EQ(list->Kind(2), 0);
    EXPECT_EQ(list->currentItem(), list->topLevelItem(2));
    EXPECT_EQ(list->headerItem()->text(0).toStdString(), "Сообщение");

    // The long row shows its text as hint.
    const QRect row = list->visualItemRect(list->topLevelItem(2));
    // The 400-character row cannot fit its column, so hovering it sets the viewport hint to the
    // full text; a short row leaves the hint empty.
    QTest::mouseMove(list->viewport(), row.center());
    EXPECT_EQ(list->viewport()->toolTip(), QString(400, QChar('x')));
    QTest::mouseMove(list->viewport(), list->visualItemRect(list->topLevelItem(0)).center());
    EXPECT_TRUE(list->viewport()->toolTip().isEmpty());

    const int height = form.height();
    ASSERT_TRUE(list->AutoSized());
    // The first double-click turns autosizing off: the column widens past the viewport and the
    // form does not shrink.
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_FALSE(list->AutoSized());
    EXPECT_GE(form.height(), height);
    EXPECT_GT(list->columnWidth(0), list->viewport()->width());
    // The second double-click restores autosizing; after the pending events the list is back to 91
    // pixels high.
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    QApplication::processEvents();
    EXPECT_TRUE(list->AutoSized());
    EXPECT_EQ(list->height(), 91);
}

TEST_F(MainForm, ALongTitleIsNarrowedAndAVeryLongOneWraps) {
    // Each call rewrites Setup.ini with the given ProductName1 and restarts the form, returning
    // its title label.
    const auto titleFor = [&](const std::string& product) {
        Root.Write(
            "drive_c/distr/Setup.ini",
            Utf8ToCp1251("[Products]\r\nProduct1=ORVAUTO\r\n[ORVAUTO]\r\nProductName1=" + product +
                         "\r\nVersion=6.01\r\nFilesLst=orvauto.lst\r\nDefaultDir=\\ORV\\Prog\r\n"));
        Start();
        return Find<QLabel>("lblTitle");
    };
    // A title fits if it wraps, or if its rendered width is within the label's width.
    const auto fits = [](const QLabel* label) {
        return label->wordWrap() ||
               QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width();
    };
    QLabel* title = titleFor("Калькулятор");
    EXPECT_FALSE(title->wordWrap());
    const int fullSize = title->font().pointSize();
    EXPECT_TRUE(fits(title));

    // A medium title is narrowed by a font stretch below 100 while keeping the full point size.
    title = titleFor("ОРВ Авто - расчет таможенных платежей и сборов");
    EXPECT_FALSE(title->wordWrap());
    EXPECT_LT(title->font().stretch(), 100);
    EXPECT_EQ(title->font().pointSize(), fullSize);
    EXPECT_TRUE(fits(title));

    // A title too long even when narrowed wraps at 11 points, and the shadow label copies its font
    // and sits 2 pixels right and down.
    title = titleFor("ОРВ Авто - расчет таможенных платежей, сборов, акцизов и пошлин для "
                     "физических и юридических лиц");
    EXPECT_TRUE(title->wordWrap());
    EXPECT_EQ(title->font().pointSize(), 11);
    // The shadow follows the title.
    const QLabel* shadow = Find<QLabel>("lblTitle2");
    EXPECT_TRUE(shadow->wordWrap());
    EXPECT_EQ(shadow->font(), title->font());
    EXPECT_EQ(shadow->geometry(), title->geometry().translated(2, 2));
}

TEST_F(MainForm, TheHelpButtonReportsAMissingHelpFile) {
    Start();
    // With no help file in the start directory, the box names SETUP.HLP there.
    Find<QAbstractButton>("btnHelp")->click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Файл C:\\distr\\SETUP.HLP не найден");

    // A help file that nothing can show.
    Root.Write("drive_c/distr/SETUP.chm", "ITSF");
    // SETUP.chm now exists, but the open command points at a program that does not exist, so the
    // launch fails with a box.
    RegSetValue(TRootKey::LocalMachine, kPlatformSettingsKey, "OpenCommand",
                TRegValue::String("/nonexistent/orv-help-viewer"));
    Find<QAbstractButton>("btnHelp")->click();
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1], "Ошибка при запуске приложения.");
}

TEST_F(MainForm, TheLanguageReTextsEveryControl) {
    // Every key of the window's table in the language, the mode titles too.
    std::map<int, std::string> keys;
    // Caption keys are assigned first, and hint keys are added with emplace, so a key used for
    // both keeps its caption text.
    for (const TMainFormText& text : MainFormTexts())
        if (text.CaptionKey != 0)
            keys[text.CaptionKey] = "EN " + std::string(text.Name);
    for (const TMainFormText& text : MainFormTexts())
        if (text.HintKey != 0)
            keys.emplace(text.HintKey, "EN hint " + std::string(text.Name));
    std::string texts = "[TMainForm]\n";
    for (const auto& [key, text] : keys)
        texts += std::to_string(key) + "=" + text + "\n";
    // Runtime messages 146 and 176 hold the mode texts that start the window title.
    texts += "[Runtime messages]\n146=Installing\n176=Servicing\n";
    Root.Write("drive_c/distr/orvsetup.lng",
               BuildLanguageFile({{"English", "$00000409", texts}, {"Русский", "$00000419", ""}}));
    ASSERT_TRUE(LangSetLanguage("C:\\distr\\orvsetup.lng", "$00000409"));

    TMainForm& form = Start();
    form.ApplyLanguage();
    EXPECT_EQ(form.Messages()->headerItem()->text(0).toStdString(), keys[12]);
    for (const TMainFormText& text : MainFormTexts()) {
        // clMessageText is the list's column, which is not a child object; its caption, key 12,
        // was checked on the header above.
        if (text.Name == "clMessageText")
            continue;
        const std::string name(text.Name);
        QObject* object = form.findChild<QObject*>(QString::fromStdString(name));
        ASSERT_NE(object, nullptr) << name;
        if (text.CaptionKey != 0) {
            EXPECT_EQ(Text(name.c_str()), keys[text.CaptionKey]) << name;
        }
        if (text.HintKey != 0) {
            // Only the end of the hint is compared, because the window title and separator come
            // before it.
            EXPECT_TRUE(qobject_cast<QWidget*>(object)->toolTip().toStdString().ends_with(
                keys[text.HintKey]))
                << name;
        }
    }
    EXPECT_EQ(form.windowTitle().toStdString(), "Installing Калькулятор");

    // Back in Russian every text is the built-in one again.
    ASSERT_TRUE(LangSetLanguage("", "$00000419"));
    form.ApplyLanguage();
    EXPECT_EQ(Text("btnInstall"), "Установить");
    EXPECT_EQ(Text("lblInstallDir"), "Каталог установки:");
    EXPECT_EQ(form.windowTitle().toStdString(), "Установка программы Калькулятор");
}

TEST_F(MainForm, WithoutLanguagesTheLanguageCommandsAreHidden) {
    TMainForm& form = Start();
    // With languages unavailable, both language commands are hidden, in the menu and on the
    // window.
    form.SetLanguagesAvailable(false);
    EXPECT_FALSE(form.findChild<QAction*>("miLanguage")->isVisible());
    EXPECT_FALSE(form.findChild<QAction*>("mlLanguage")->isVisible());
}

TEST_F(MainForm, TheWindowMenuEditsTheFocusedFieldAndChoosesColours) {
    TMainForm& form = Start();
    // pmLanguage holds the editing commands as well as the language and colour commands.
    QMenu* menu = form.findChild<QMenu*>("pmLanguage");
    QStringList names;
    for (QAction* item : menu->actions())
        names << item->objectName();
    for (const char* name : {"miUndo", "miCut", "miCopy", "miPaste", "miDelete", "miSelectAll",
                             "mlLanguage", "miLanguage", "miFormColor", "miFontColor"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
    QLineEdit* edit = Find<QLineEdit>("edtInstallDirectory");
    form.activateWindow();
    // The window is activated and the edit given focus so miSelectAll acts on this field; the
    // deselect makes the selection checked below come only from the action.
    edit->setFocus();
    edit->deselect();
    form.findChild<QAction*>("miSelectAll")->trigger();
    EXPECT_EQ(edit->selectedText(), edit->text());
}

} // namespace
} // namespace orv::test
