/*
 * A folder chooser made of a lazily filled shell folder tree, an edit showing the chosen folder,
 * and an optional file list beside the tree in a splitter. Each tree item keeps its path, a
 * file-system flag and a loaded flag in item data roles. Expanding an item asks ShellChildFolders
 * once, and SelectPath walks ShellFolderSteps down the tree, expanding as it goes. Choosing a tree
 * item fills the edit and the file list, and accept checks the edit text and may take a selected
 * file instead. Window bounds and splitter state are read from the program settings on the first
 * show and written back in done().
 */
#include "installer/app/ui/dialogs/SelectDirectoryDialog.h"

#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/DialogConsts.h"
#include "foundation/processes/WinTools.h"
#include "foundation/run/ProgramRun.h"
#include "foundation/settings/ProgIni.h"
#include "foundation/ui/FormStyleController.h"
#include "foundation/ui/OrvLangVCL.h"
#include "installer/app/dialogs/FormBounds.h"
#include "installer/app/dialogs/SelectDirectory.h"
#include "installer/app/ui/dialogs/FileListSplitter.h"
#include "platform/text/TextCase.h"
#include "platform/ui/CentreWidget.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orv {

namespace {

// Column 0 of each tree item stores the folder's path, whether it is a file-system folder, and
// whether its children have been loaded, under these three roles.
constexpr int kPathRole = Qt::UserRole;
constexpr int kFileSystemRole = Qt::UserRole + 1;
constexpr int kExpandedRole = Qt::UserRole + 2;
// This name serves both as the splitter's object name and as the key its state is stored under in
// the settings.
constexpr const char* kSplitterName = "spltFileList";

std::string PathOf(const QTreeWidgetItem* item) {
    return item->data(0, kPathRole).toString().toStdString();
}

// The vertical logical DPI is passed with every bounds and splitter read or write in the settings.
int PixelsPerInch(const QWidget& widget) {
    return widget.logicalDpiY();
}

} // namespace

TSelectDirectoryDialog::TSelectDirectoryDialog(QWidget* owner, const std::string& directory,
                                               TSelectDirectoryOptions options)
    : QDialog(owner), Options(std::move(options)), Tree(new QTreeWidget(this)),
      Files(new QListWidget(this)), Splitter(new TFileListSplitter(this)),
      Directory(new QLineEdit(this)) {
    setObjectName(kSelectDirectorySection);
    // An empty caption falls back to the fixed title.
    setWindowTitle(Options.Caption.empty() ? QString::fromUtf8("Выбор каталога")
                                           : QString::fromStdString(Options.Caption));
    setSizeGripEnabled(true);
    Tree->setObjectName("stvDirectory");
    Tree->setHeaderHidden(true);
    Tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Tree->header()->setStretchLastSection(false);
    Files->setObjectName("shlFileList");
    Splitter->setObjectName(kSplitterName);
    Splitter->addWidget(Tree);
    Splitter->addWidget(Files);
    // Both panes stretch equally and the tree cannot be collapsed; only the file list is ever
    // hidden.
    Splitter->setStretchFactor(0, 1);
    Splitter->setStretchFactor(1, 1);
    Splitter->setCollapsible(0, false);
    auto* label = new QLabel(QString::fromUtf8("Каталог"), this);
    label->setObjectName("lblDirectory");
    label->setBuddy(Directory);
    Directory->setObjectName("edtDirectory");

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok =
        buttons->addButton(QString::fromStdString(DialogTexts().OK), QDialogButtonBox::AcceptRole);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QString::fromStdString(DialogTexts().Cancel),
                                             QDialogButtonBox::RejectRole);
    cancel->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Splitter, 0, 0, 1, 2);
    layout->addWidget(label, 1, 0);
    layout->addWidget(Directory, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    layout->setRowStretch(0, 1);
    // The starting size is wider when a file list is planned, and RestoreBounds may replace it on
    // the first show.
    resize(Options.ShowFileList ? 620 : 400, 420);

    connect(Tree, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { Expand(item); });
    connect(Tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { FolderChosen(item); });
    // A double click only accepts when files may be chosen. The click has focused the list, so
    // accept() takes the clicked file.
    connect(Files, &QListWidget::itemDoubleClicked, this, [this] {
        if (Options.AcceptFile)
            accept();
    });
    // Remembers whether the file list or the tree/edit had focus last. Focus moving to any other
    // widget, such as the OK button, leaves the flag alone, so clicking a file and then OK still
    // takes the file.
    FocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == Files)
            FileListFocused = true;
        else if (now == Tree || now == Directory)
            FileListFocused = false;
    });
    Splitter->OnToggle = [this] { SetFileListShown(!FileListShown()); };

    // The root is the only top-level item, and SelectPath and the tree walk both start from
    // topLevelItem(0).
    QTreeWidgetItem* root = AddFolder(nullptr, ShellRootFolder(Options.Root));
    root->setExpanded(true);
    SelectPath(directory);
    // Without a file list, the list and its splitter handle are hidden entirely. With one,
    // FileListStartsShown for the mask decides whether it starts collapsed.
    Files->setVisible(Options.ShowFileList);
    Splitter->handle(1)->setVisible(Options.ShowFileList);
    if (Options.ShowFileList && !FileListStartsShown(Options.Mask))
        SetFileListShown(false);
    UpdateSplitterHint();

    LangLocalizeControls(
        kSelectDirectorySection,
        {{label, "", "lblDirectory"}, {ok, "", "btnOK"}, {cancel, "", "btnCancel"}});
    (new TFormStyleController(this, kSelectDirectorySection))->FollowWindow(owner);
}

// The children give up the focus while QWidget's destructor deletes them, after
// this dialog's own members are gone: the watch must not see that.
TSelectDirectoryDialog::~TSelectDirectoryDialog() {
    disconnect(FocusWatch);
}

// Every new folder shows an expand arrow before its children are known. Expand loads them on
// demand and then hides the arrow if there are none. Non-file-system folders get the network drive
// icon.
QTreeWidgetItem* TSelectDirectoryDialog::AddFolder(QTreeWidgetItem* parent,
                                                   const TShellFolder& folder) {
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Tree);
    item->setText(0, QString::fromStdString(folder.Name));
    item->setData(0, kPathRole, QString::fromStdString(folder.Path));
    item->setData(0, kFileSystemRole, folder.FileSystem);
    item->setIcon(
        0, style()->standardIcon(folder.FileSystem ? QStyle::SP_DirIcon : QStyle::SP_DriveNetIcon));
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

// Children are loaded only once, guarded by the loaded role, so collapsing and expanding again
// adds no duplicates. The TShellFolder is rebuilt from the item's text and stored roles.
void TSelectDirectoryDialog::Expand(QTreeWidgetItem* item) {
    if (item->data(0, kExpandedRole).toBool())
        return;
    item->setData(0, kExpandedRole, true);
    const TShellFolder folder{item->text(0).toStdString(), PathOf(item),
                              item->data(0, kFileSystemRole).toBool()};
    for (const TShellFolder& child : ShellChildFolders(folder))
        AddFolder(item, child);
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// The walk starts at step 1, with step 0 standing for the root item. Each step expands the current
// item and looks for a child whose path matches case-insensitively, stopping at the first step not
// found. For example, when step 3 is missing, the item found for step 2 becomes current.
void TSelectDirectoryDialog::SelectPath(const std::string& directory) {
    QTreeWidgetItem* item = Tree->topLevelItem(0);
    const std::vector<std::string> steps = ShellFolderSteps(Options.Root, directory);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        Expand(item);
        QTreeWidgetItem* next = nullptr;
        for (int c = 0; c < item->childCount() && next == nullptr; ++c)
            if (SameText(PathOf(item->child(c)), steps[i]))
                next = item->child(c);
        if (next == nullptr)
            break;
        // Expanding fires itemExpanded, which calls Expand again; the loaded role turns that call
        // into a no-op.
        item->setExpanded(true);
        item = next;
    }
    // Making the item current fires FolderChosen, which fills the edit with that item's path. The
    // edit is therefore set to the requested directory afterwards.
    Tree->setCurrentItem(item);
    Tree->scrollToItem(item);
    // The edit shows what was asked for, also a folder still to be made.
    if (!directory.empty())
        Directory->setText(QString::fromStdString(DirectoryText(directory)));
}

// The list is cleared first, so a missing or non-file-system item leaves it empty; the edit then
// keeps its previous text.
void TSelectDirectoryDialog::FolderChosen(QTreeWidgetItem* item) {
    Files->clear();
    if (item == nullptr || !item->data(0, kFileSystemRole).toBool())
        return;
    const std::string path = PathOf(item);
    Directory->setText(QString::fromStdString(DirectoryText(path)));
    ShowFiles(path);
}

// Files appear only when a file list is in use, filtered by the options' mask.
void TSelectDirectoryDialog::ShowFiles(const std::string& directory) {
    if (!Options.ShowFileList)
        return;
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const std::string& name : FolderFiles(directory, Options.Mask))
        new QListWidgetItem(icon, QString::fromStdString(name), Files);
}

// Shown means a file list is in use and its splitter pane is wider than zero; value(1) gives 0
// when the pane is absent.
bool TSelectDirectoryDialog::FileListShown() const {
    return Options.ShowFileList && Splitter->sizes().value(1) > 0;
}

// Showing restores the remembered width, or half the total when none is known yet; hiding first
// remembers the current width. For example, total 600 with no width gives 300/300; hiding a
// 250-wide list gives 600/0 and keeps 250; showing again gives 350/250. std::max keeps each size
// at least 1.
void TSelectDirectoryDialog::SetFileListShown(bool shown) {
    QList<int> sizes = Splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (shown) {
        const int width = FileListWidth > 0 ? FileListWidth : total / 2;
        Splitter->setSizes({std::max(total - width, 1), width});
    } else {
        if (sizes.value(1) > 0)
            FileListWidth = sizes.value(1);
        Splitter->setSizes({std::max(total, 1), 0});
    }
    UpdateSplitterHint();
}

// The tooltip text depends on whether the list is shown and is set on both the splitter and its
// handle.
void TSelectDirectoryDialog::UpdateSplitterHint() {
    const QString hint = QString::fromStdString(FileListHint(FileListShown()));
    Splitter->setToolTip(hint);
    Splitter->handle(1)->setToolTip(hint);
}

// The trimmed edit text must pass RefuseDirectory, and a refusal keeps the dialog open. A file is
// taken only when files may be chosen, the list had focus last, and its current item is selected;
// the result is then the folder plus a backslash plus the name.
void TSelectDirectoryDialog::accept() {
    const std::string directory = Directory->text().trimmed().toStdString();
    if (const auto refusal = RefuseDirectory(directory, Options.AllowRoot)) {
        ShowMessageBox(EMessageKind::Error, *refusal);
        return;
    }
    const QListWidgetItem* file = Files->currentItem();
    if (Options.AcceptFile && FileListFocused && file != nullptr && file->isSelected())
        Result = IncludeTrailingBackslash(directory) + file->text().toStdString();
    else
        Result = directory;
    QDialog::accept();
}

// done() is the common exit for accept, reject and closing the window, so the bounds are stored on
// every way out.
void TSelectDirectoryDialog::done(int result) {
    StoreBounds();
    QDialog::done(result);
}

// Placed limits restoring to the first show, so later shows keep the current geometry.
void TSelectDirectoryDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (Placed)
        return;
    Placed = true;
    RestoreBounds();
}

// With no settings or no stored bounds, the dialog is centred on the owner's window. When
// maximised, it moves to the stored monitor's top-left (only if that index is valid) and is then
// maximised. Otherwise PlaceFormBounds fits the stored rectangle into the current screen's
// available area, taking the owner's frame into account only while the owner is visible.
void TSelectDirectoryDialog::RestoreBounds() {
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    const TProgIni* ini = ProgIni();
    const auto bounds = ini != nullptr
                            ? ReadFormBounds(*ini, kSelectDirectorySection, PixelsPerInch(*this))
                            : std::nullopt;
    if (!bounds) {
        CentreWidget(*this, owner);
    } else if (bounds->Maximised) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (bounds->Monitor >= 0 && bounds->Monitor < screens.size())
            move(screens[bounds->Monitor]->availableGeometry().topLeft());
        showMaximized();
    } else {
        const QScreen* monitor = screen();
        const std::optional<TRect> over = owner != nullptr && owner->isVisible()
                                              ? std::optional(ToRect(owner->frameGeometry()))
                                              : std::nullopt;
        const TRect placed =
            PlaceFormBounds(bounds->Rect, ToRect(monitor->availableGeometry()), over);
        move(placed.Left, placed.Top);
        resize(placed.Width(), placed.Height());
    }
    if (!Options.ShowFileList || ini == nullptr)
        return;
    if (const auto splitter =
            ReadSplitterState(*ini, kSelectDirectorySection, kSplitterName, PixelsPerInch(*this))) {
        // The stored width is set before SetFileListShown, so showing the list uses it rather than
        // half the total.
        FileListWidth = splitter->Position;
        SetFileListShown(splitter->Open);
    }
}

// The monitor is stored as the current screen's index, which is -1 when indexOf does not find it.
// The rectangle is stored as left, top, right, bottom. A hidden list stores its remembered width,
// so the next opening of the list keeps that width.
void TSelectDirectoryDialog::StoreBounds() const {
    TProgIni* ini = ProgIni();
    if (ini == nullptr)
        return;
    TFormBounds bounds;
    bounds.Maximised = isMaximized();
    bounds.Monitor = static_cast<int>(QGuiApplication::screens().indexOf(screen()));
    bounds.Rect = {x(), y(), x() + width(), y() + height()};
    WriteFormBounds(*ini, kSelectDirectorySection, bounds, PixelsPerInch(*this));
    if (Options.ShowFileList)
        WriteSplitterState(
            *ini, kSelectDirectorySection, kSplitterName,
            {FileListShown(), FileListShown() ? Splitter->sizes().value(1) : FileListWidth});
}

// `directory` is both the starting folder and the result, and it stays unchanged when the dialog
// is cancelled.
bool SelectDirectory(QWidget* owner, std::string& directory,
                     const TSelectDirectoryOptions& options) {
    TSelectDirectoryDialog dialog(owner, directory, options);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    directory = dialog.Chosen();
    return true;
}

} // namespace orv
