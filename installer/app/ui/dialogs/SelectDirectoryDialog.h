#pragma once

#include "installer/app/dialogs/ShellTree.h"

#include <QDialog>
#include <string>

class QLineEdit;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "Выбор каталога": the folder tree of the machine from the desktop, the
// computer or the network, an edit that follows it, and optionally the
// folder's files behind a splitter. Its place, size and splitter are kept in
// the program settings.
namespace orv {

class TFileListSplitter;

struct TSelectDirectoryOptions {
    std::string Caption;
    bool AllowRoot = false;  // a drive root may be chosen
    bool AcceptFile = false; // a file of the list may be chosen
    std::string Mask = "*.*";
    TShellRoot Root = TShellRoot::Computer;
    bool ShowFileList = true;
};

class TSelectDirectoryDialog : public QDialog {
public:
    TSelectDirectoryDialog(QWidget* owner, const std::string& directory,
                           TSelectDirectoryOptions options);
    ~TSelectDirectoryDialog() override;

    // The chosen folder or file after "OK".
    const std::string& Chosen() const { return Result; }
    bool FileListShown() const;
    void SetFileListShown(bool shown);

    void accept() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidgetItem* AddFolder(QTreeWidgetItem* parent, const TShellFolder& folder);
    void Expand(QTreeWidgetItem* item);
    void SelectPath(const std::string& directory);
    void FolderChosen(QTreeWidgetItem* item);
    void ShowFiles(const std::string& directory);
    void RestoreBounds();
    void StoreBounds() const;
    void UpdateSplitterHint();

    TSelectDirectoryOptions Options;
    QTreeWidget* Tree;
    QListWidget* Files;
    TFileListSplitter* Splitter;
    QLineEdit* Directory;
    std::string Result;
    int FileListWidth = 0;
    bool FileListFocused = false;
    QMetaObject::Connection FocusWatch;
    bool Placed = false;
};

// Shows the dialog; on "OK" `directory` becomes the choice.
bool SelectDirectory(QWidget* owner, std::string& directory,
                     const TSelectDirectoryOptions& options);

} // namespace orv
