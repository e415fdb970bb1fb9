/*
 * Lists the earlier versions that the TRestoreVersion model offers, one tree row per model row in
 * the model's order, so a row's index is also its model index. The Execute button is enabled
 * whenever the model accepts the focused index. accept() checks this again and asks for
 * confirmation when user files are also to be restored. ChooseRestoreVersion builds the model from
 * the install folder and the product description, and it returns Choice() only when the dialog was
 * accepted.
 */
#include "installer/app/ui/dialogs/RestoreVersionDialog.h"

#include "foundation/localisation/OrvLang.h"
#include "foundation/processes/WinTools.h"
#include "foundation/ui/FormStyleController.h"
#include "installer/app/ui/dialogs/CheckBoxCaption.h"
#include "installer/engine/setup/SetupDescription.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orv {

// Execute stays null until the button box is built below; the enable lambda uses it, so it is
// connected only after that.
TRestoreVersionDialog::TRestoreVersionDialog(QWidget* owner, TRestoreVersion model)
    : QDialog(owner), Model(std::move(model)), Versions(new QTreeWidget(this)),
      UserFiles(new QCheckBox(this)), Execute(nullptr) {
    setObjectName("TRestoreVersionDialog");
    setWindowTitle(QString::fromStdString(Model.Caption()));
    Versions->setObjectName("tlVersions");
    Versions->setRootIsDecorated(false);
    Versions->setHeaderLabels({QString::fromStdString(TRestoreVersion::VersionColumn()),
                               QString::fromStdString(TRestoreVersion::DateColumn())});
    // Rows are added as top-level items in model order, and Focused() relies on a row's top-level
    // index matching its model index.
    for (const TRestoreRow& row : Model.Rows())
        new QTreeWidgetItem(
            Versions, {QString::fromStdString(row.Version), QString::fromStdString(row.Date)});
    Versions->header()->setSectionResizeMode(QHeaderView::Stretch);
    UserFiles->setObjectName("cbRestoreUserFiles");
    // The caption is one long warning: a label beside the box wraps it.
    auto* caption = new TCheckBoxCaption(
        QString::fromStdString(TRestoreVersion::UserFilesCaption()), *UserFiles, this);
    caption->setObjectName("lblRestoreUserFiles");

    auto* buttons = new QDialogButtonBox(this);
    Execute = buttons->addButton(QString::fromStdString(LangGetMessage("Dialogs", 4, "Выполнить")),
                                 QDialogButtonBox::AcceptRole);
    Execute->setObjectName("btnExecute");
    Execute->setDefault(true);
    QPushButton* close =
        buttons->addButton(QString::fromStdString(LangGetMessage("Dialogs", 5, "Закрыть")),
                           QDialogButtonBox::RejectRole);
    close->setObjectName("btnClose");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The lambda runs on every focus change and once directly below. When nothing is focused,
    // CanExecute receives nullopt.
    auto enable = [this] { Execute->setEnabled(Model.CanExecute(Focused())); };
    connect(Versions, &QTreeWidget::currentItemChanged, this, enable);
    // Focusing the first row lets Execute be enabled at once. With an empty list nothing is
    // focused, and enable() still sets the button from the model's answer for nullopt.
    if (!Model.Rows().empty())
        Versions->setCurrentItem(Versions->topLevelItem(0));
    enable();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Versions, 1);
    auto* userFiles = new QHBoxLayout;
    userFiles->addWidget(UserFiles, 0, Qt::AlignTop);
    userFiles->addWidget(caption, 1);
    layout->addLayout(userFiles);
    layout->addWidget(buttons);
    resize(560, 300);
    (new TFormStyleController(this, "TRestoreVersionDialog"))->FollowWindow(owner);
}

// The current item's top-level index is the model row, because rows are flat (no root decoration
// and no children); nullopt when no row is current.
std::optional<std::size_t> TRestoreVersionDialog::Focused() const {
    QTreeWidgetItem* focused = Versions->currentItem();
    if (focused == nullptr)
        return std::nullopt;
    return static_cast<std::size_t>(Versions->indexOfTopLevelItem(focused));
}

// Returns nothing whenever the model refuses the focused index. The model row is indexed with
// *focused only after CanExecute has accepted it, and the check box state is read at call time.
std::optional<TRestoreVersionChoice> TRestoreVersionDialog::Choice() const {
    const auto focused = Focused();
    if (!Model.CanExecute(focused))
        return std::nullopt;
    return TRestoreVersionChoice{Model.Rows()[*focused].Chain, UserFiles->isChecked()};
}

// Runs from Execute or Enter. A row the model refuses is ignored silently, and while user-file
// restoring is checked, any answer other than Yes keeps the dialog open.
void TRestoreVersionDialog::accept() {
    if (!Model.CanExecute(Focused()))
        return;
    if (UserFiles->isChecked() && AskQuestion(TRestoreVersion::UserFilesQuestion(),
                                              mb::YesNo | mb::IconExclamation) != id::Yes)
        return;
    QDialog::accept();
}

std::optional<TRestoreVersionChoice> ChooseRestoreVersion(QWidget* owner,
                                                          std::string_view installDir,
                                                          const TSetupDescription& product) {
    TRestoreVersionDialog dialog(
        owner, TRestoreVersion(installDir, product.ProductName, product.Tmpl, product.Version));
    // Close, Esc and the window's close box all end with Rejected, which gives nothing.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

} // namespace orv
