/*
 * Shows a modal list of the rows from LanguageRows: the native name, the English name and a hidden
 * identifier. The current language starts selected. Accepting, by button or double click, lets
 * ChosenId map the focused row back through ChosenLanguage. SelectLanguage runs the dialog and
 * returns nothing when it is not accepted. Captions are set first and then handed to the
 * localisation calls under kLanguageListSection.
 */
#include "installer/app/ui/dialogs/LanguageListDialog.h"

#include "foundation/localisation/DialogConsts.h"
#include "foundation/ui/FormStyleController.h"
#include "foundation/ui/OrvLangVCL.h"
#include "platform/ui/CentreWidget.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orv {

TLanguageListDialog::TLanguageListDialog(QWidget* owner)
    : QDialog(owner), Rows(LanguageRows()), List(new QTreeWidget(this)) {
    setObjectName(kLanguageListSection);
    setWindowTitle(QString::fromUtf8("Список языков"));
    List->setObjectName("tlLanguageList");
    List->setRootIsDecorated(false);
    List->setColumnCount(3);
    List->setHeaderLabels(
        {QString::fromUtf8("Язык"), QString::fromUtf8("Английское название"), QString()});
    // The identifier column holds data only, so it is hidden.
    List->setColumnHidden(2, true); // tcLanguageLCID: the identifier, not for the eye
    // Items are added in Rows order, so a top-level item's index is its index in Rows.
    for (const TLanguageRow& row : Rows)
        new QTreeWidgetItem(List, {QString::fromStdString(row.NativeName),
                                   QString::fromStdString(row.EnglishName),
                                   QString::fromStdString(row.Id)});
    // Every column fits its content except the English name, which stretches to fill the remaining
    // width.
    List->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    List->header()->setStretchLastSection(false);
    List->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    // When no row is current, nothing is preselected, and ChosenId returns nothing unless the user
    // picks a row.
    if (const auto current = CurrentLanguageRow(Rows))
        List->setCurrentItem(List->topLevelItem(static_cast<int>(*current)));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* select =
        buttons->addButton(QString::fromUtf8("Выбрать"), QDialogButtonBox::AcceptRole);
    select->setObjectName("btnSelect");
    select->setDefault(true);
    QPushButton* cancel = buttons->addButton(QString::fromStdString(DialogTexts().Cancel),
                                             QDialogButtonBox::RejectRole);
    cancel->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click on a row accepts the dialog the same way as the default button.
    connect(List, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List);
    layout->addWidget(buttons);
    resize(460, 320);

    // This runs only after all widgets and default captions exist, so the localisation calls find
    // every control they name.
    LangLocalizeControls(kLanguageListSection, {{this, "", "0"}, {select, "", "3"}});
    LangLocalizeColumns(kLanguageListSection, {{List, 0, "1"}, {List, 1, "2"}});
    (new TFormStyleController(this, kLanguageListSection))->FollowWindow(owner);
}

std::optional<std::string> TLanguageListDialog::ChosenId() const {
    // Only the current item counts; when there is none, the result is nothing.
    QTreeWidgetItem* focused = List->currentItem();
    if (focused == nullptr)
        return std::nullopt;
    // The item's list position is its index in Rows because of the insertion order above.
    return ChosenLanguage(Rows, static_cast<std::size_t>(List->indexOfTopLevelItem(focused)));
}

void TLanguageListDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centring after the base showEvent uses the dialog's final size, over the owner's top-level
    // window when there is an owner.
    CentreWidget(*this, parentWidget() != nullptr ? parentWidget()->window() : nullptr);
}

std::optional<std::string> SelectLanguage(QWidget* owner) {
    TLanguageListDialog dialog(owner);
    // Cancel, Escape or closing the dialog all return nothing.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.ChosenId();
}

} // namespace orv
