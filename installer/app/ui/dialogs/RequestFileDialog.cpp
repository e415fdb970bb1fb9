/*
 * Asks the user for the folder that holds a missing distribution file, offering OK, skip or
 * cancel, and records which one ended it. TRequestFile supplies the prompt and the starting
 * folder, and it judges the typed folder inside accept(). Result starts as abort. It becomes skip
 * only through the skip button and found only after accept succeeds, so closing the window leaves
 * abort. RequestDistrFileDialog runs the dialog modally and writes a found file back into the
 * caller's path.
 */
#include "installer/app/ui/dialogs/RequestFileDialog.h"

#include "foundation/localisation/DialogConsts.h"
#include "foundation/processes/WinTools.h"
#include "foundation/ui/FormStyleController.h"
#include "installer/app/ui/dialogs/SelectDirectoryDialog.h"
#include "installer/engine/archives/DistrSource.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv {

// Result starts as abort, so Esc, the close box and "Cancel" all report abort without any extra
// handling.
TRequestFileDialog::TRequestFileDialog(QWidget* owner, const QString& caption, TRequestFile request)
    : QDialog(owner), Request(std::move(request)), Directory(new QLineEdit(this)),
      Result(kRequestFileAbort) {
    setObjectName(kRequestFileSection);
    setWindowTitle(caption);
    auto* prompt = new QLabel(QString::fromStdString(Request.Prompt()), this);
    prompt->setObjectName("lblPrompt");
    prompt->setWordWrap(true);
    Directory->setObjectName("edtDirectory");
    Directory->setText(QString::fromStdString(Request.InitialDirectory()));
    auto* browse = new QToolButton(this);
    browse->setObjectName("btnBrowse");
    browse->setText("...");

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok =
        buttons->addButton(QString::fromStdString(DialogTexts().OK), QDialogButtonBox::AcceptRole);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    QPushButton* skip = buttons->addButton(QString::fromStdString(DialogTexts().Ignore),
                                           QDialogButtonBox::DestructiveRole);
    skip->setObjectName("btnSkip");
    QPushButton* cancel = buttons->addButton(QString::fromStdString(DialogTexts().Cancel),
                                             QDialogButtonBox::RejectRole);
    cancel->setObjectName("btnCancel");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Skip ends the dialog with the same Rejected code as cancel, so only Result tells them apart;
    // callers must read Answer(), not the value of exec().
    connect(skip, &QPushButton::clicked, this, [this] {
        Result = kRequestFileSkip;
        done(QDialog::Rejected);
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse, &QToolButton::clicked, this, [this] { Browse(); });

    auto* folder = new QHBoxLayout;
    folder->addWidget(Directory, 1);
    folder->addWidget(browse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(folder);
    layout->addWidget(buttons);
    setMinimumWidth(480);
    (new TFormStyleController(this, kRequestFileSection))->FollowWindow(owner);
}

// Request.Accept either returns the file's path or leaves the reason in `refusal`. On a refusal
// the error box is shown and the dialog stays open, so the user can correct the folder; Found and
// Result change only on success.
void TRequestFileDialog::accept() {
    std::string refusal;
    const auto file = Request.Accept(Directory->text().toStdString(), refusal);
    if (!file) {
        ShowMessageBox(EMessageKind::Error, refusal);
        return;
    }
    Found = *file;
    Result = kRequestFileFound;
    QDialog::accept();
}

// Browsing starts from whatever the edit holds and replaces it only when the folder dialog is
// confirmed; cancelling leaves the typed text. The tree starts at the computer, and a drive root
// may be picked.
void TRequestFileDialog::Browse() {
    std::string dir = Directory->text().toStdString();
    TSelectDirectoryOptions options;
    options.Caption = windowTitle().toStdString();
    options.AllowRoot = true;
    options.Root = TShellRoot::Computer;
    if (SelectDirectory(this, dir, options))
        Directory->setText(QString::fromStdString(dir));
}

// `path` is overwritten only when the answer is found; skip and abort leave the caller's value as
// it was passed in.
int RequestDistrFileDialog(QWidget* owner, const QString& caption, std::string& path,
                           const std::string& diskLabel, TRequestFileMemory& memory) {
    TRequestFileDialog dialog(owner, caption, TRequestFile(path, diskLabel, memory));
    dialog.exec();
    if (dialog.Answer() == kRequestFileFound)
        path = dialog.Path();
    return dialog.Answer();
}

} // namespace orv
