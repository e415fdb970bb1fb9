/*
 * Tests the restore dialog against backup files written into the $BACKUP$ folder of C:\ORV under
 * the test root. The tests check the version rows and captions, the warning asked first when user
 * files are to be restored, and the chain returned by Choice. They also cover a dialog that finds
 * no backups, where Execute is disabled and Choice stays empty.
 */
#include "installer/app/ui/dialogs/RestoreVersionDialog.h"

#include "DialogFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace orv::test {
namespace {

class RestoreVersionDialogTest : public DialogTest {
protected:
    // Writes a small file with the given name into C:\ORV\$BACKUP$ as the test root maps it.
    void Backup(const char* name) const {
        Root.Write(std::filesystem::path("drive_c/ORV/$BACKUP$") / name, "PK");
    }
};

TEST_F(RestoreVersionDialogTest, TheChainsAreRowsAndRestoringUserFilesAsksFirst) {
    // Three files for prefix "oa". With current version 6.03 the dialog is expected to show
    // exactly two rows, 6.01 then 6.02.
    Backup("oa601602.bak");
    Backup("oa602603.bak");
    Backup("oa601603.bak");
    TRestoreVersionDialog dialog(nullptr, TRestoreVersion("C:\\ORV", "ОРВ Авто", "oa", "6.03"));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Восстановление программы \"ОРВ Авто\""));
    auto* versions = Find<QTreeWidget>(dialog, "tlVersions");
    ASSERT_EQ(versions->topLevelItemCount(), 2);
    EXPECT_EQ(versions->headerItem()->text(0), QString::fromUtf8("Номер версии"));
    EXPECT_EQ(versions->headerItem()->text(1), QString::fromUtf8("Дата резервной копии"));
    EXPECT_EQ(versions->topLevelItem(0)->text(0), "6.01");
    EXPECT_EQ(versions->topLevelItem(1)->text(0), "6.02");
    EXPECT_EQ(Find<QPushButton>(dialog, "btnExecute")->text(), QString::fromUtf8("Выполнить"));
    EXPECT_EQ(Find<QPushButton>(dialog, "btnClose")->text(), QString::fromUtf8("Закрыть"));
    EXPECT_TRUE(Find<QLabel>(dialog, "lblRestoreUserFiles")
                    ->text()
                    .startsWith(QString::fromUtf8("Восстановление пользовательских файлов")));

    // Picking the 6.02 row is expected to give a chain of a single file, oa602603.bak, as the end
    // of the test checks.
    versions->setCurrentItem(versions->topLevelItem(1));
    Find<QCheckBox>(dialog, "cbRestoreUserFiles")->setChecked(true);
    // Answering No to the warning leaves the dialog open; the second click, answered Yes, accepts
    // it.
    Answer = id::No;
    Click(dialog, "btnExecute");
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Icon, EMessageBoxIcon::Warning);
    EXPECT_TRUE(Boxes[0].Text.starts_with("Включен режим \"Восстановление пользовательских"));
    EXPECT_TRUE(Boxes[0].Text.ends_with("\". Выполнить восстановление версии ?"));

    Answer = id::Yes;
    Click(dialog, "btnExecute");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const auto choice = dialog.Choice();
    ASSERT_TRUE(choice);
    EXPECT_TRUE(choice->RestoreUserFiles);
    ASSERT_EQ(choice->Chain->Count(), 1u);
    EXPECT_EQ(choice->Chain->Names()[0].first, "oa602603.bak");
}

TEST_F(RestoreVersionDialogTest, WithoutTheBoxNothingIsAskedAndWithoutBackupsNothingRuns) {
    Backup("oa601603.bak");
    // The user-files box is left unchecked, so Execute accepts without recording any message box.
    TRestoreVersionDialog dialog(nullptr, TRestoreVersion("C:\\ORV", "P", "oa", "6.03"));
    dialog.show();
    Click(dialog, "btnExecute");
    EXPECT_TRUE(Boxes.empty());
    ASSERT_TRUE(dialog.Choice());
    EXPECT_FALSE(dialog.Choice()->RestoreUserFiles);

    // No backup file has the prefix "pq", so the list is empty, Execute is disabled and only Close
    // remains.
    TRestoreVersionDialog empty(nullptr, TRestoreVersion("C:\\ORV", "P", "pq", "6.03"));
    empty.show();
    EXPECT_EQ(Find<QTreeWidget>(empty, "tlVersions")->topLevelItemCount(), 0);
    EXPECT_FALSE(Find<QPushButton>(empty, "btnExecute")->isEnabled());
    Click(empty, "btnClose");
    EXPECT_EQ(empty.result(), QDialog::Rejected);
    EXPECT_FALSE(empty.Choice());
}

} // namespace
} // namespace orv::test
