/*
 * Tests three small dialogs. The language-list fixture writes C:\orvsetup.lng with two records,
 * where only the first carries captions for the dialog, and selects that record; its destructor
 * switches to a file that was never written. The reboot test checks the text and both buttons. The
 * request-file fixture creates C:\Disk2\orv.z02 and an empty C:\Empty. One TRequestFileMemory is
 * shared by the dialogs of a test, so the folder where one dialog finds its file is where the next
 * one starts.
 */
#include "DialogFixture.h"
#include "foundation/localisation/OrvLang.h"
#include "installer/app/ui/dialogs/LanguageListDialog.h"
#include "installer/app/ui/dialogs/RebootWindowsDialog.h"
#include "installer/app/ui/dialogs/RequestFileDialog.h"
#include "installer/engine/archives/DistrSource.h"
#include "tests/foundation/LanguageFileBytes.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <fstream>

namespace orv::test {
namespace {

using namespace lngtest;

class LanguageListDialogTest : public DialogTest {
protected:
    // Keys 0 to 3 of the section give, in this order, the title, the two column headers and the
    // Select button, as the first test checks.
    LanguageListDialogTest() {
        std::filesystem::create_directories(Root.DriveC());
        std::ofstream(Root.DriveC() / "orvsetup.lng", std::ios::binary) << LanguageFile(
            {Record("English", "$00000409",
                    TextBlock(u"\uFEFF[TLanguageListDialog]\r\n0=Languages\r\n1=Language\r\n"
                              u"2=English name\r\n3=Select\r\n")),
             Record("German", "$00000407", TextBlock(u"\uFEFF[A]\r\n"))});
        // The language is set inside the constructor, so every dialog in these tests is built with
        // the English captions.
        EXPECT_TRUE(LangSetLanguage("C:\\orvsetup.lng", "$00000409"));
    }
    // Switching to C:\none.lng, which the fixture never writes, with no id, leaves the loaded
    // captions behind for later tests.
    ~LanguageListDialogTest() override { LangSetLanguage("C:\\none.lng", {}); }
};

TEST_F(LanguageListDialogTest, ListsTheLanguagesInTheCurrentLanguageAndReturnsTheFocusedOne) {
    TLanguageListDialog dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Languages");
    auto* list = Find<QTreeWidget>(dialog, "tlLanguageList");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->headerItem()->text(0), "Language");
    EXPECT_EQ(list->headerItem()->text(1), "English name");
    // Column 2 holds each record's id; it is hidden and is the value ChosenId returns.
    EXPECT_TRUE(list->isColumnHidden(2));
    EXPECT_EQ(list->topLevelItem(0)->text(0), "English (United States)");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "Deutsch (Deutschland)");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "German");
    EXPECT_EQ(list->topLevelItem(1)->text(2), "$00000407");
    EXPECT_EQ(Find<QPushButton>(dialog, "btnSelect")->text(), "Select");

    list->setCurrentItem(list->topLevelItem(1));
    Click(dialog, "btnSelect");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenId(), "$00000407");
}

TEST_F(LanguageListDialogTest, TheListStartsAtTheCurrentLanguage) {
    // An empty path with an id switches to the second record before the dialog is built, and the
    // list's current row is expected to follow it.
    ASSERT_TRUE(LangSetLanguage({}, "$00000407"));
    TLanguageListDialog dialog(nullptr);
    const QTreeWidgetItem* current = Find<QTreeWidget>(dialog, "tlLanguageList")->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(2), "$00000407");
}

TEST_F(LanguageListDialogTest, ADoubleClickAcceptsAndNoFocusedRowGivesNothing) {
    TLanguageListDialog dialog(nullptr);
    dialog.show();
    auto* list = Find<QTreeWidget>(dialog, "tlLanguageList");
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenId(), "$00000409");

    // With no current row, ChosenId is nullopt even though the dialog was already accepted.
    list->setCurrentItem(nullptr);
    EXPECT_EQ(dialog.ChosenId(), std::nullopt);
}

TEST_F(DialogTest, TheRebootDialogShowsItsTextAndContinueAgrees) {
    TRebootWindowsDialog dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Перезапуск Windows");
    const QString text = Find<QLabel>(dialog, "lblMessage")->text();
    EXPECT_TRUE(text.startsWith(
        QString::fromUtf8("Для завершения установки системных файлов программе установки \n")));
    EXPECT_TRUE(
        text.endsWith(QString::fromUtf8("\n\nПосле перезагрузки установка будет завершена.")));
    EXPECT_EQ(Find<QPushButton>(dialog, "btnContinue")->text(), "Продолжить");
    Click(dialog, "btnContinue");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    TRebootWindowsDialog cancelled(nullptr);
    cancelled.show();
    Click(cancelled, "btnCancel");
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

class RequestFileDialogTest : public DialogTest {
protected:
    RequestFileDialogTest() {
        Root.Write("drive_c/Disk2/orv.z02", "volume");
        std::filesystem::create_directories(Root.DriveC() / "Empty");
    }
    TRequestFileMemory Memory;
};

TEST_F(RequestFileDialogTest, AFolderWithoutTheFileIsRefusedAndTheDialogStays) {
    // The number "2" goes into the prompt for inserting the disk, and the edit starts at the
    // folder of the requested path, D:\DISTR.
    TRequestFileDialog dialog(nullptr, "Установка программы",
                              TRequestFile("D:\\DISTR\\orv.z02", "2", Memory));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Установка программы");
    EXPECT_TRUE(
        Find<QLabel>(dialog, "lblPrompt")
            ->text()
            .startsWith(QString::fromUtf8("Вставьте дистрибутивную дискету № 2 в дисковод")));
    auto* directory = Find<QLineEdit>(dialog, "edtDirectory");
    EXPECT_EQ(directory->text(), "D:\\DISTR");

    directory->setText("C:\\Empty");
    Click(dialog, "btnOK");
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Файл\u00A0C:\\Empty\\orv.z02\u00A0не\u00A0найден");
    EXPECT_EQ(Boxes[0].Icon, EMessageBoxIcon::Error);

    directory->setText("C:\\Disk2");
    Click(dialog, "btnOK");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Answer(), kRequestFileFound);
    EXPECT_EQ(dialog.Path(), "C:\\Disk2\\orv.z02");

    // The next request starts in the folder found.
    TRequestFileDialog next(nullptr, "", TRequestFile("D:\\DISTR\\orv.z03", "3", Memory));
    EXPECT_EQ(Find<QLineEdit>(next, "edtDirectory")->text(), "C:\\Disk2");
}

TEST_F(RequestFileDialogTest, SkipAndCancelGiveTheEnginesAnswers) {
    // With an empty number, the prompt only asks for the folder holding the named file.
    TRequestFileDialog skipped(nullptr, "", TRequestFile("D:\\DISTR\\orv.z02", "", Memory));
    skipped.show();
    EXPECT_EQ(Find<QLabel>(skipped, "lblPrompt")->text(),
              QString::fromUtf8("Укажите каталог, где находится файл orv.z02"));
    Click(skipped, "btnSkip");
    EXPECT_FALSE(skipped.isVisible());
    EXPECT_EQ(skipped.Answer(), kRequestFileSkip);

    TRequestFileDialog cancelled(nullptr, "", TRequestFile("D:\\DISTR\\orv.z02", "", Memory));
    cancelled.show();
    Click(cancelled, "btnCancel");
    EXPECT_EQ(cancelled.Answer(), kRequestFileAbort);
    // Neither Skip nor Cancel finds a file, so Memory.Directory stays empty.
    EXPECT_TRUE(Memory.Directory.empty());
}

} // namespace
} // namespace orv::test
