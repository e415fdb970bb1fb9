#pragma once

#include "installer/app/dialogs/RestoreVersion.h"

#include <QDialog>
#include <memory>
#include <optional>
#include <string_view>

class QCheckBox;
class QPushButton;
class QTreeWidget;

// "Восстановление": the earlier versions the backup archives lead back to;
// "Выполнить" takes the focused one, asking first when the user files are to
// be restored too.
namespace orv {

struct TSetupDescription;

struct TRestoreVersionChoice {
    std::shared_ptr<const TProgramRenewChain> Chain;
    bool RestoreUserFiles = false;
};

class TRestoreVersionDialog : public QDialog {
public:
    TRestoreVersionDialog(QWidget* owner, TRestoreVersion model);

    // The focused row's chain and the check box, after "Выполнить".
    std::optional<TRestoreVersionChoice> Choice() const;
    void accept() override;

private:
    std::optional<std::size_t> Focused() const;

    TRestoreVersion Model;
    QTreeWidget* Versions;
    QCheckBox* UserFiles;
    QPushButton* Execute;
};

// The dialog for the product installed in `installDir`; nothing when the
// user closed it.
std::optional<TRestoreVersionChoice>
ChooseRestoreVersion(QWidget* owner, std::string_view installDir, const TSetupDescription& product);

} // namespace orv
