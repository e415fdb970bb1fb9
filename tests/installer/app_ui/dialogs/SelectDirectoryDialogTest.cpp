/*
 * Tests the directory picker on an emulated drive holding C:\ORV, its Prog subfolder and two
 * files. `Selected` reads the text of the current tree node, and `Item` finds a node by exact text
 * at any depth. The tests cover the start node for a path that does not exist, the edit following
 * the tree, refusal of a drive root, choosing a file from the focused list, and how the dialog's
 * size and splitter state come back from the program ini.
 */
#include "installer/app/ui/dialogs/SelectDirectoryDialog.h"

#include "DialogFixture.h"
#include "foundation/settings/ProgIni.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTreeWidget>

namespace orv::test {
namespace {

class SelectDirectoryDialogTest : public DialogTest {
protected:
    // Prog is created as an empty folder, so C:\ORV holds one subfolder and exactly two files.
    SelectDirectoryDialogTest() {
        std::filesystem::create_directories(Root.DriveC() / "ORV" / "Prog");
        Root.Write("drive_c/ORV/orvauto.exe", "MZ");
        Root.Write("drive_c/ORV/orv.rnw", "PK");
    }
    static QString Selected(const QWidget& dialog) {
        const QTreeWidgetItem* item = Find<QTreeWidget>(dialog, "stvDirectory")->currentItem();
        return item != nullptr ? item->text(0) : QString();
    }
    // MatchRecursive searches every level of the tree; the first match is returned, or nullptr
    // when nothing matches.
    static QTreeWidgetItem* Item(const QWidget& dialog, const QString& text) {
        const auto found = Find<QTreeWidget>(dialog, "stvDirectory")
                               ->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

TEST_F(SelectDirectoryDialogTest, TheTreeStartsAtTheNearestExistingFolderAndTheEditFollows) {
    TSelectDirectoryOptions options;
    options.Caption = "Выбор каталога установки";
    // C:\ORV\Prog\New does not exist. The tree is expected to select Prog, its nearest existing
    // ancestor, while the edit keeps the full path as given.
    TSelectDirectoryDialog dialog(nullptr, "C:\\ORV\\Prog\\New", options);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Выбор каталога установки"));
    EXPECT_EQ(Selected(dialog), "Prog");
    auto* directory = Find<QLineEdit>(dialog, "edtDirectory");
    EXPECT_EQ(directory->text(), "C:\\ORV\\Prog\\New");
    EXPECT_EQ(Find<QLabel>(dialog, "lblDirectory")->text(), QString::fromUtf8("Каталог"));

    auto* tree = Find<QTreeWidget>(dialog, "stvDirectory");
    tree->setCurrentItem(Item(dialog, "ORV"));
    EXPECT_EQ(directory->text(), "C:\\ORV");
    auto* files = Find<QListWidget>(dialog, "shlFileList");
    // Both files of C:\ORV are listed, orv.rnw first; the Prog subfolder is not counted among
    // them.
    ASSERT_EQ(files->count(), 2);
    EXPECT_EQ(files->item(0)->text(), "orv.rnw");
    Click(dialog, "btnOK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Chosen(), "C:\\ORV");
}

TEST_F(SelectDirectoryDialogTest, ADriveRootIsRefusedUnlessAllowed) {
    TSelectDirectoryDialog dialog(nullptr, "C:\\ORV", {});
    dialog.show();
    Find<QTreeWidget>(dialog, "stvDirectory")->setCurrentItem(Item(dialog, "C:\\"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "edtDirectory")->text(), "C:\\");
    Click(dialog, "btnOK");
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Корневой каталог диска не может быть выбран.");
    EXPECT_EQ(Boxes[0].Icon, EMessageBoxIcon::Error);

    TSelectDirectoryOptions roots;
    roots.AllowRoot = true;
    TSelectDirectoryDialog allowed(nullptr, "C:\\", roots);
    allowed.show();
    EXPECT_EQ(Selected(allowed), "C:\\");
    Click(allowed, "btnOK");
    EXPECT_EQ(allowed.result(), QDialog::Accepted);
    EXPECT_EQ(allowed.Chosen(), "C:\\");
}

TEST_F(SelectDirectoryDialogTest, AFileOfTheFocusedListIsChosenWhenFilesAreAccepted) {
    TSelectDirectoryOptions options;
    options.AcceptFile = true;
    // The mask leaves only orv.rnw in the list. With a mask other than "*.*", the list starts
    // hidden.
    options.Mask = "*.rnw";
    TSelectDirectoryDialog dialog(nullptr, "C:\\ORV", options);
    dialog.show();
    auto* files = Find<QListWidget>(dialog, "shlFileList");
    ASSERT_EQ(files->count(), 1);
    // Not "*.*": the list starts closed, and the splitter's hint offers it.
    EXPECT_FALSE(dialog.FileListShown());
    auto* splitter = Find<QSplitter>(dialog, "spltFileList");
    EXPECT_EQ(splitter->toolTip(), QString::fromUtf8("Показать \"Список файлов\""));
    dialog.SetFileListShown(true);
    EXPECT_TRUE(dialog.FileListShown());
    EXPECT_EQ(splitter->toolTip(), QString::fromUtf8("Скрыть \"Список файлов\""));

    // The list must hold focus before the double-click so that the file is chosen rather than the
    // folder. processEvents lets the focus change arrive first.
    files->setFocus();
    QApplication::processEvents();
    files->setCurrentRow(0);
    emit files->itemDoubleClicked(files->item(0));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Chosen(), "C:\\ORV\\orv.rnw");
}

TEST_F(SelectDirectoryDialogTest, BoundsAndSplitterComeBackOnlyAtTheSameDotsPerInch) {
    QRect stored;
    {
        TSelectDirectoryDialog dialog(nullptr, "C:\\ORV", {});
        dialog.show();
        dialog.setGeometry(120, 90, 700, 480);
        dialog.SetFileListShown(false);
        QApplication::processEvents();
        stored = dialog.geometry();
        Click(dialog, "btnCancel");
    }
    TProgIni& ini = *ProgIni();
    EXPECT_EQ(ini.ReadInteger("TSelectDirectoryDialog", "Width", 0), stored.width());
    EXPECT_EQ(ini.ReadInteger("TSelectDirectoryDialog", "Height", 0), stored.height());
    const int dpi = ini.ReadInteger("TSelectDirectoryDialog", "PixelsPerInch", 0);
    EXPECT_GT(dpi, 0);
    {
        // Same stored DPI: the size and the hidden file list are expected to come back.
        TSelectDirectoryDialog again(nullptr, "C:\\ORV", {});
        again.show();
        QApplication::processEvents();
        EXPECT_EQ(again.size(), stored.size());
        EXPECT_FALSE(again.FileListShown());
        Click(again, "btnCancel");
    }
    // Doubling the stored DPI is expected to make the dialog ignore the stored size and show the
    // file list again.
    ini.WriteInteger("TSelectDirectoryDialog", "PixelsPerInch", dpi * 2);
    TSelectDirectoryDialog elsewhere(nullptr, "C:\\ORV", {});
    elsewhere.show();
    QApplication::processEvents();
    EXPECT_NE(elsewhere.size(), stored.size());
    EXPECT_TRUE(elsewhere.FileListShown());
}

} // namespace
} // namespace orv::test
